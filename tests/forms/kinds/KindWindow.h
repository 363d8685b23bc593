#pragma once

// A form kind in the real main window, offscreen, on a job in a folder of the test's own: the
// job's set-up from fixture files, the window's title and buttons, and what its buttons
// "Uložit", "Email", "Kopie dat" and "Tisk formuláře" leave behind.

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "forms/framework/frmTiskFormular.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace kinds_test {

// Data files by INI key, each copied in place of the fixture set's file of the key.
using Replacements = std::map<std::string, std::filesystem::path>;

// The window's title and buttons.
struct WindowState {
    std::string title;
    bool print = true;
    bool save = true;  // "Uložit" and "Email" alike
    bool copy = true;  // "Kopie dat" shown

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

void PrintTo(const WindowState& state, std::ostream* out);

// The title and the buttons of the window; a test failure when "Uložit" and "Email" differ
// or when "Tisk formuláře" is hidden.
WindowState stateOf(forms::TfrmTiskFormular& window);

// A job without or with "Editovat=1", by name.
struct Mode {
    const char* label;
    bool edit;
};

void PrintTo(const Mode& mode, std::ostream* out);

inline constexpr Mode kModes[] = {{"Normal", false}, {"EditMode", true}};

// What a print showed: the preview's page label and the text pdftotext reads from the PDF
// that the preview exported.
struct Printed {
    std::string pages;
    std::string text;
};

// A fixture set and the texts its print shows, and those it must not show, blanks made single
// (singleBlanks).
struct PrintCase {
    const char* set;
    std::vector<std::string> printed;
    std::vector<std::string> absent = {};
};

void PrintTo(const PrintCase& row, std::ostream* out);

// What a press of "Email" handed to the mail client, and the bytes of the file it attached.
struct Mailed {
    std::vector<test_support::ComposeCall> composeCalls;
    std::string attachment;
};

// The full name of the file of that name beside the test program.
std::string besideProgram(const std::string& name);

// The text with every run of blanks and line ends made one blank, so that a print's texts can
// be found whatever spacing pdftotext gives them.
std::string singleBlanks(const std::string& text);

// The names of the columns of a client dataset file, in order.
std::vector<std::string> fieldsOf(const std::filesystem::path& file);

// The texts of those columns of every row of a client dataset file, in row order.
std::vector<std::vector<std::string>> rowsOf(const std::filesystem::path& file,
                                             const std::vector<std::string>& columns);

// The number of rows of a client dataset file.
int recordCount(const std::filesystem::path& file);

// A fixture of the suite's application with the kinds registered and the errors of the
// window's actions shown in the error dialog, as the program has them, and a folder of the
// test's own for the job and for what the window writes.
class KindWindowTest : public test_support::UiApplicationTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The file of that name in the test's folder.
    std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }
    // The job's data file of the INI key, "<key>.xml".
    std::filesystem::path dataOf(const std::string& key) const { return file(key + ".xml"); }
    // The data copy of the INI key, "Kopie<key>.xml".
    std::filesystem::path copyOf(const std::string& key) const { return file("Kopie" + key + ".xml"); }

    // Writes the job's INI file `ini` for the kind `kind` and gives its full name. The data
    // file of each key is copied as dataOf(key) from the set's folder, where it is "<key>.xml",
    // or from the file the replacements give for the key; in edit mode the job has
    // "Editovat=1".
    std::string writeJob(const std::string& ini, const std::string& kind, const std::vector<std::string>& keys,
                         const std::filesystem::path& set, const Replacements& replacements = {},
                         bool edit = false) const;

    // The names of the files in the test's folder, sorted.
    std::vector<std::string> filesLeft() const;

    // Shows the window and waits until it is active.
    static void showAndActivate(QWidget& window);

    // Opens the job's window and gives its state once it is active; a test failure when its
    // set-up asks for any dialog.
    static WindowState openedState(const std::string& ini);

    // Presses "Uložit" with the save dialog answered with the folder's file `name`, checks that
    // the form's save dialog and the message "HOTOVO" were all the dialogs, and gives the
    // saved file's bytes.
    std::string save(forms::TfrmTiskFormular& window, const std::string& name) const;

    // Presses "Uložit" with the save dialog answered with the folder's file `name` and gives
    // the message of the error dialog that follows; a test failure when none follows.
    std::string failedSave(forms::TfrmTiskFormular& window, const std::string& name) const;

    // Presses the named button and gives the message of the error dialog it shows; a test
    // failure when that is not its one dialog (no save dialog, no "HOTOVO").
    static std::string refused(forms::TfrmTiskFormular& window, const char* button);

    // Presses "Kopie dat" and checks that the message "HOTOVO" was all the dialogs.
    static void copyData(forms::TfrmTiskFormular& window);

    // Presses "Tisk formuláře", exports the preview to a PDF file in the folder and closes it.
    Printed print(forms::TfrmTiskFormular& window);

    // Prints (print) and checks that the preview had one page and that its text shows every
    // text of the row and none of its absent ones; gives the text, blanks made single.
    std::string printShows(forms::TfrmTiskFormular& window, const PrintCase& row);

    // Opens the job's window, presses "Email" and closes the window; gives the hand-off to the
    // mail client and the attachment, the file `name` beside the test program, which is
    // removed before and after.
    static Mailed email(const std::string& ini, const std::string& name);

    // The text of a file written in windows-1250, as iconv decodes it.
    std::string fromWindows1250(const std::filesystem::path& source) const;

    const test_support::TempFolder folder_;

private:
    int prints_ = 0;
};

} // namespace kinds_test
