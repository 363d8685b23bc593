#pragma once

#include <QTranslator>

namespace platform {

// Qt's own texts in Czech while the object lives: the translation installed with Qt
// (qtbase_cs from Qt's translations folder) and, under it, the texts that it lacks. Without
// the installed translation only those texts are Czech.
class CzechTranslation {
public:
    CzechTranslation();
    CzechTranslation(const CzechTranslation&) = delete;
    CzechTranslation& operator=(const CzechTranslation&) = delete;

private:
    // The texts of Qt's dialogs that Qt's Czech translation leaves in English.
    class MissingTexts : public QTranslator {
    public:
        QString translate(const char* context, const char* sourceText, const char* disambiguation,
                          int n) const override;
        bool isEmpty() const override { return false; }
    };

    MissingTexts missing_;
    QTranslator installed_;
};

} // namespace platform
