// The tests every filing kind shares: its window's title and buttons, its buttons without data,
// and "Uložit" against the golden file of each fixture set, instantiated by each kind's test file.
#include "tests/forms/kinds/KindFiling.h"

#include <ostream>

#include "forms/framework/frmTiskFormular.h"
#include "platform/process/Process.h"
#include "platform/ui/Clipboard.h"
#include "platform/xml/XmlDocument.h"
#include "tests/forms/kinds/CsszFiling.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace kinds_test {

namespace fs = std::filesystem;
using test_support::readBytes;

std::string FilingKindTest::prepare(const std::string& set, const Replacements& replacements, bool edit) const
{
    return writeJob(kind_.ini, kind_.kind, kind_.keys, kind_.fixtures / set, replacements, edit);
}

std::string FilingKindTest::golden(const std::string& set) const
{
    return readBytes(kind_.fixtures / set / kind_.golden);
}

void PrintTo(const KindInMode& param, std::ostream* out)
{
    *out << param.kind->kind << ' ' << param.mode.label;
}

std::vector<KindInMode> inEveryMode(const FilingKind& kind)
{
    std::vector<KindInMode> params;
    for (const Mode& mode : kModes)
        params.push_back({&kind, mode});
    return params;
}

std::string modeName(const ::testing::TestParamInfo<KindInMode>& info)
{
    return info.param.mode.label;
}

void PrintTo(const KindSet& param, std::ostream* out)
{
    *out << param.kind->kind << ' ' << param.set.name;
}

std::vector<KindSet> inEverySet(const FilingKind& kind)
{
    std::vector<KindSet> params;
    for (const FixtureSet& set : kind.sets)
        params.push_back({&kind, set});
    return params;
}

std::string setName(const ::testing::TestParamInfo<KindSet>& info)
{
    return info.param.set.name;
}

namespace {

// On the job of the kind's first set, without and with edit mode.
TEST_P(KindTitleTest, TitleAndButtons)
{
    const bool edit = GetParam().mode.edit;
    EXPECT_EQ(openedState(prepare("sada1", {}, edit)), (WindowState{kind_.title, true, true, edit}));
}

// A job whose last data file is missing: the set-up fails, and "Uložit", "Email" and "Kopie
// dat" say so at once, without asking for a file, writing or mailing anything or "HOTOVO".
TEST_P(KindTitleTest, WithoutDataSaveMailAndCopyRefuseAtOnce)
{
    const std::string ini = prepare("sada1", {}, GetParam().mode.edit);
    fs::remove(dataOf(kind_.keys.back()));
    const std::vector<std::string> before = filesLeft();
    const test_support::FakeMail mail;
    platform::setClipboardText("předtím");
    {
        test_support::ScriptedDialogs dialogs;
        dialogs.acceptException();
        forms::TfrmTiskFormular window(ini);
        showAndActivate(window);
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(stateOf(window), (WindowState{"Zkouška názvu formuláře", true, true, true}));

        for (const char* button : {"btnUlozit", "btnEMail", "btnKopie"})
            EXPECT_EQ(refused(window, button), "Data formuláře nebyla načtena") << button;
    }
    EXPECT_EQ(platform::clipboardText(), "předtím");
    EXPECT_EQ(filesLeft(), before);
    EXPECT_TRUE(mail.composeCalls().empty());
}

TEST_P(KindSaveTest, SavedFilingEqualsTheGoldenFile)
{
    const FixtureSet& set = GetParam().set;
    test_support::ScriptedDialogs dialogs;
    forms::TfrmTiskFormular window(prepare(set.name));
    showAndActivate(window);

    EXPECT_EQ(save(window, kind_.savedAs), golden(set.name));
    EXPECT_EQ(save(window, kind_.savedAs), golden(set.name));
    EXPECT_TRUE(dialogs.calls().empty());

    // Not every filing has a public schema at hand: each is checked as well-formed XML.
    const fs::path target = file(kind_.savedAs);
    EXPECT_EQ(platform::runAndWait({XMLLINT, "--noout", "--nonet", target.string()}), 0);
    if (!kind_.nameSpace.empty()) {
        const platform::XmlDocument document = platform::XmlDocument::load(target.string());
        EXPECT_EQ(document.root()->namespaceUri(), kind_.nameSpace);
        EXPECT_EQ(outsideNamespace(document, kind_.nameSpace), std::vector<std::string>{});
    }
    if (!set.czechText.empty()) {
        EXPECT_NE(fromWindows1250(target).find(set.czechText), std::string::npos);
    }
}

} // namespace

} // namespace kinds_test
