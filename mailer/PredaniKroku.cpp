#include "mailer/PredaniKroku.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <exception>
#include <mutex>

namespace mailer {

// Shared by the worker and the steps queued for the user-interface thread, which may outlive
// both the worker and the hand-over. One step at a time is waited for.
struct TPredaniKroku::TStav {
    std::mutex Zamek;
    std::condition_variable Zmena;
    bool Ukonceno = false;
    bool Hotovo = false;
    std::exception_ptr Chyba;
};

TPredaniKroku::TPredaniKroku() : FStav(std::make_shared<TStav>())
{
}

TPredaniKroku::~TPredaniKroku()
{
    Ukonci();
}

bool TPredaniKroku::Proved(std::function<void()> Krok)
{
    QCoreApplication* aplikace = QCoreApplication::instance();
    std::unique_lock zamek(FStav->Zamek);
    if (FStav->Ukonceno || aplikace == nullptr)
        return false;
    FStav->Hotovo = false;
    FStav->Chyba = nullptr;
    zamek.unlock();
    const bool zarazeno = QMetaObject::invokeMethod(
        aplikace,
        [stav = FStav, krok = std::move(Krok)] {
            std::exception_ptr chyba;
            {
                const std::lock_guard ukonceni(stav->Zamek);
                if (stav->Ukonceno)
                    return;
            }
            // Ukonci comes on this thread between steps, never while this one runs.
            try {
                krok();
            } catch (...) {
                chyba = std::current_exception();
            }
            const std::lock_guard konec(stav->Zamek);
            stav->Hotovo = true;
            stav->Chyba = chyba;
            stav->Zmena.notify_all();
        },
        Qt::QueuedConnection);
    if (!zarazeno)
        return false;
    zamek.lock();
    FStav->Zmena.wait(zamek, [this] { return FStav->Hotovo || FStav->Ukonceno; });
    if (!FStav->Hotovo)
        return false;
    if (FStav->Chyba)
        std::rethrow_exception(FStav->Chyba);
    return true;
}

void TPredaniKroku::Ukonci()
{
    const std::lock_guard zamek(FStav->Zamek);
    FStav->Ukonceno = true;
    FStav->Zmena.notify_all();
}

} // namespace mailer
