#pragma once

#include "Knihovny/QelPDF/PdfDictionaryWrapper.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qelpdf {

// The document information dictionary. Texts are UTF-8 and stored as text strings; dates
// are PDF date texts in UTC. Setting an entry replaces it and moves it to the end. Every
// accessor raises EPdfInvalidOperation "TPdfInfo" when no dictionary is wrapped.
class TPdfInfo : public TPdfDictionaryWrapper {
public:
    // The entry's text, "" when absent.
    std::string Author() const { return Text("Author"); }
    void SetAuthor(std::string_view AValue) { SetText("Author", AValue); }
    std::string Creator() const { return Text("Creator"); }
    void SetCreator(std::string_view AValue) { SetText("Creator", AValue); }
    std::string Keywords() const { return Text("Keywords"); }
    void SetKeywords(std::string_view AValue) { SetText("Keywords", AValue); }
    std::string Subject() const { return Text("Subject"); }
    void SetSubject(std::string_view AValue) { SetText("Subject", AValue); }
    std::string Title() const { return Text("Title"); }
    void SetTitle(std::string_view AValue) { SetText("Title", AValue); }

    // The entry's date; none when it is absent or not a valid PDF date text.
    std::optional<std::chrono::sys_seconds> CreationDate() const { return Date("CreationDate"); }
    void SetCreationDate(std::chrono::sys_seconds AValue) { SetDate("CreationDate", AValue); }
    std::optional<std::chrono::sys_seconds> ModDate() const { return Date("ModDate"); }
    void SetModDate(std::chrono::sys_seconds AValue) { SetDate("ModDate", AValue); }

private:
    std::string Text(std::string_view key) const;
    void SetText(std::string_view key, std::string_view value);
    std::optional<std::chrono::sys_seconds> Date(std::string_view key) const;
    void SetDate(std::string_view key, std::chrono::sys_seconds value);
};

} // namespace qelpdf
