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
// while the next pages are recorded; or, without a thread, each page as it is handed on. At
// most two pages wait, so that a fast recording does not pile pages up. The first failure of
// the writing ends it; the calls that follow raise it.
class TZapisStranek {
public:
    using TZapis = std::function<void(std::unique_ptr<platform::Metafile>)>;

    // Zapis is called for every page, with the page's drawing (nullptr for a page not drawn
    // on): on a thread of its own when VlastniVlakno is set, else on the thread handing it on.
    TZapisStranek(TZapis Zapis, bool VlastniVlakno);
    // Ends the thread; pages not written yet are dropped.
    ~TZapisStranek();
    TZapisStranek(const TZapisStranek&) = delete;
    TZapisStranek& operator=(const TZapisStranek&) = delete;

    // Hands on a page, waiting while two wait (without a thread: writes it). Raises the
    // writing's failure.
    void Pridej(std::unique_ptr<platform::Metafile> Stranka);
    // Waits until every page handed on is written. Raises the writing's failure.
    void Dokonci();

private:
    void Bez();
    // Writes the page; gives the writing's failure, nullptr when it succeeds.
    std::exception_ptr Zapis(std::unique_ptr<platform::Metafile> Stranka) noexcept;
    // Raises the failure, under the lock.
    void HlasChybu() const;

    TZapis FZapis;
    std::mutex FZamek;
    std::condition_variable FZmena;
    std::deque<std::unique_ptr<platform::Metafile>> FCekajici;
    bool FPise = false;
    bool FKonec = false;
    std::exception_ptr FChyba;
    // Started once the members above are made; none when the pages are written as handed on.
    std::thread FVlakno;
};

} // namespace lentor
