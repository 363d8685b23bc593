#include "printjob/ZapisStranek.h"

#include <utility>

namespace lentor {

namespace {

constexpr std::size_t kNejvyseCekajicich = 2;

} // namespace

TZapisStranek::TZapisStranek(TZapis Zapis, bool VlastniVlakno) : FZapis(std::move(Zapis))
{
    if (VlastniVlakno)
        FVlakno = std::thread([this] { Bez(); });
}

TZapisStranek::~TZapisStranek()
{
    {
        const std::lock_guard Zamek(FZamek);
        FKonec = true;
    }
    FZmena.notify_all();
    if (FVlakno.joinable())
        FVlakno.join();
}

void TZapisStranek::Pridej(std::unique_ptr<platform::Metafile> Stranka)
{
    if (!FVlakno.joinable()) {
        HlasChybu();
        FChyba = Zapis(std::move(Stranka));
        HlasChybu();
        return;
    }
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
        const std::exception_ptr Chyba = Zapis(std::move(Stranka));
        Zamek.lock();
        FPise = false;
        if (Chyba) {
            FChyba = Chyba;
            FCekajici.clear();
        }
        FZmena.notify_all();
    }
}

std::exception_ptr TZapisStranek::Zapis(std::unique_ptr<platform::Metafile> Stranka) noexcept
{
    try {
        FZapis(std::move(Stranka));
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace lentor
