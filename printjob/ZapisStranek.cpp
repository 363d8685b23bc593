#include "printjob/ZapisStranek.h"

#include <utility>

namespace lentor {

namespace {

constexpr std::size_t kNejvyseCekajicich = 2;

} // namespace

TZapisStranek::TZapisStranek(TZapis Zapis) : FZapis(std::move(Zapis)), FVlakno([this] { Bez(); })
{
}

TZapisStranek::~TZapisStranek()
{
    {
        const std::lock_guard Zamek(FZamek);
        FKonec = true;
    }
    FZmena.notify_all();
    FVlakno.join();
}

void TZapisStranek::Pridej(std::unique_ptr<platform::Metafile> Stranka)
{
    std::unique_lock Zamek(FZamek);
    FZmena.wait(Zamek, [this] { return FChyba || FCekajici.size() < kNejvyseCekajicich; });
    HlasChybu();
    FCekajici.push_back(std::move(Stranka));
    Zamek.unlock();
    FZmena.notify_all();
}

void TZapisStranek::Dokonci()
{
    std::unique_lock Zamek(FZamek);
    FZmena.wait(Zamek, [this] { return FChyba || (FCekajici.empty() && !FPise); });
    HlasChybu();
}

void TZapisStranek::HlasChybu() const
{
    if (FChyba)
        std::rethrow_exception(FChyba);
}

void TZapisStranek::Bez()
{
    std::unique_lock Zamek(FZamek);
    for (;;) {
        FZmena.wait(Zamek, [this] { return FKonec || (!FCekajici.empty() && !FChyba); });
        if (FKonec)
            return;
        std::unique_ptr<platform::Metafile> Stranka = std::move(FCekajici.front());
        FCekajici.pop_front();
        FPise = true;
        Zamek.unlock();
        FZmena.notify_all();
        std::exception_ptr Chyba;
        try {
            FZapis(std::move(Stranka));
        } catch (...) {
            Chyba = std::current_exception();
        }
        Zamek.lock();
        FPise = false;
        if (Chyba) {
            FChyba = Chyba;
            FCekajici.clear();
        }
        FZmena.notify_all();
    }
}

} // namespace lentor
