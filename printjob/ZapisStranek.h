#pragma once

#include "platform/gdi/Metafile.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace lentor {

// Writes the recorded pages on a thread of its own, one after another in the order given,
// while the next pages are recorded. At most two pages wait, so that a fast recording does
// not pile pages up. The first failure of the writing ends it; the calls that follow raise it.
class TZapisStranek {
public:
    using TZapis = std::function<void(std::unique_ptr<platform::Metafile>)>;

    // Zapis is called on the thread for every page, with the page's drawing (nullptr for a
    // page not drawn on).
    explicit TZapisStranek(TZapis Zapis);
    // Ends the thread; pages not written yet are dropped.
    ~TZapisStranek();
    TZapisStranek(const TZapisStranek&) = delete;
    TZapisStranek& operator=(const TZapisStranek&) = delete;

    // Hands on a page, waiting while two wait. Raises the writing's failure.
    void Pridej(std::unique_ptr<platform::Metafile> Stranka);
    // Waits until every page handed on is written. Raises the writing's failure.
    void Dokonci();

private:
    void Bez();
    // Raises the failure, under the lock.
    void HlasChybu() const;

    TZapis FZapis;
    std::mutex FZamek;
    std::condition_variable FZmena;
    std::deque<std::unique_ptr<platform::Metafile>> FCekajici;
    bool FPise = false;
    bool FKonec = false;
    std::exception_ptr FChyba;
    // Started last: it reads the members above.
    std::thread FVlakno;
};

} // namespace lentor
