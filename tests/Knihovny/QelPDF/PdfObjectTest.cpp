#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfDeflateWorker_p.h"
#include "Knihovny/QelPDF/PdfDeflate_p.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfDocument.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "Knihovny/QelPDF/PdfObjectStream.h"
#include "Knihovny/QelPDF/PdfPage.h"
#include "Knihovny/QelPDF/PdfPageTree.h"
#include "Knihovny/QelPDF/PdfStream.h"
#include "Knihovny/QelPDF/PdfText.h"
#include "Knihovny/QelPDF/PdfTrailer.h"
#include "Knihovny/QelPDF/PdfWrite.h"
#include "tests/Knihovny/QelPDF/PdfTestSupport.h"
#include "Knihovny/QelPDF/PdfXref.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace qelpdf {
namespace {

using qelpdf_test::OwnValue;
using namespace std::string_literals;

// The bytes the object writes where it is used.
std::string Written(TPdfObject& object, TPdfDocument* doc = nullptr)
{
    TPdfWrite w(doc);
    object.WriteTo(w);
    return w.ToPDFString();
}

std::string Defined(TPdfObject& object, TPdfDocument* doc = nullptr)
{
    TPdfWrite w(doc);
    object.WriteValueTo(w);
    return w.ToPDFString();
}

struct ValueCase {
    const char* name;
    std::function<std::unique_ptr<TPdfObject>()> make;
    std::string expected;
};

void PrintTo(const ValueCase& row, std::ostream* out)
{
    *out << row.name;
}

class WrittenValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(WrittenValues, AreWrittenByteForByte)
{
    const std::unique_ptr<TPdfObject> object = GetParam().make();
    EXPECT_EQ(Written(*object), GetParam().expected);
}

template <class T, class... A>
std::function<std::unique_ptr<TPdfObject>()> Make(A... args)
{
    return [=] { return std::make_unique<T>(args...); };
}

INSTANTIATE_TEST_SUITE_P(
    Simple, WrittenValues,
    ::testing::Values(
        ValueCase{"Null", Make<TPdfNull>(), "null"},
        ValueCase{"True", Make<TPdfBoolean>(true), "true"},
        ValueCase{"False", Make<TPdfBoolean>(false), "false"},
        ValueCase{"Number", Make<TPdfNumber>(-5), "-5"},
        ValueCase{"RealWhole", Make<TPdfReal>(595.0), "595"},
        ValueCase{"RealRounded", Make<TPdfReal>(12.346), "12.35"},
        ValueCase{"Reference", Make<TPdfVirtualObject>(7), "7 0 R"},
        ValueCase{"Text", Make<TPdfText>("a(b)\\"s), "(a\\(b\\)\\\\)"},
        ValueCase{"ClearText", Make<TPdfClearText>("\0\xFF("s), "(\\000\xFF\\()"},
        ValueCase{"Name", Make<TPdfName>("A B#"s), "/A#20B#23"},
        ValueCase{"RawText", Make<TPdfRawText>("<</Marked true>>"s), "<</Marked true>>"},
        ValueCase{"FmtArguments", [] { return TPdfRawText::CreateFmt("% % R", {3, 0}); }, "3 0 R"},
        ValueCase{"FmtRunsOut", [] { return TPdfRawText::CreateFmt("a%b%c%d", {1, 2}); }, "a1b2cd"},
        ValueCase{"FmtNoArguments", [] { return TPdfRawText::CreateFmt("100%", {}); }, "100%"}));

INSTANTIATE_TEST_SUITE_P(
    Containers, WrittenValues,
    ::testing::Values(
        ValueCase{"MediaBox", [] { return std::make_unique<TPdfArray>(nullptr, std::initializer_list<std::int32_t>{0, 0, 595, 842}); },
                  "[0 0 595 842]"},
        ValueCase{"Names", [] { return TPdfArray::CreateNames(nullptr, {"PDF", "Text", "ImageC"}); }, "[/PDF/Text/ImageC]"},
        ValueCase{"Reals", [] { return TPdfArray::CreateReals(nullptr, {0.5, 1, -2.25}); }, "[0.5 1 -2.25]"},
        ValueCase{"Words",
                  [] {
                      const std::array<std::uint16_t, 3> words = {1, 65535, 0};
                      return std::make_unique<TPdfArray>(nullptr, std::span<const std::uint16_t>(words));
                  },
                  "[1 65535 0]"},
        ValueCase{"EmptyArray", Make<TPdfArray>(nullptr), "[]"},
        ValueCase{"EmptyDictionary", Make<TPdfDictionary>(nullptr), "<<>>"},
        ValueCase{"BlanksOnlyWhereNeeded",
                  [] {
                      auto array = std::make_unique<TPdfArray>(nullptr);
                      array->AddItem(std::make_unique<TPdfName>("A"));
                      array->AddItem(std::make_unique<TPdfNumber>(1));
                      array->AddItem(std::make_unique<TPdfText>("x"));
                      array->AddItem(std::make_unique<TPdfVirtualObject>(2));
                      array->AddItem(TPdfArray::CreateNames(nullptr, {"B"}));
                      array->AddItem(std::make_unique<TPdfDictionary>(nullptr));
                      array->AddItem(std::make_unique<TPdfBoolean>(true));
                      return array;
                  },
                  "[/A 1(x) 2 0 R[/B]<<>> true]"},
        ValueCase{"PageEntries",
                  [] {
                      auto page = std::make_unique<TPdfDictionary>(nullptr);
                      page->AddItem("Type", "Page");
                      page->AddItem("Parent", TPdfVirtualObject(3));
                      return page;
                  },
                  "<</Type/Page/Parent 3 0 R>>"},
        ValueCase{"Nested",
                  [] {
                      auto resources = std::make_unique<TPdfDictionary>(nullptr);
                      auto fonts = std::make_unique<TPdfDictionary>(nullptr);
                      fonts->AddItem("F0", TPdfVirtualObject(7));
                      resources->AddItem("Font", std::move(fonts));
                      resources->AddItem("XObject", std::make_unique<TPdfDictionary>(nullptr));
                      return resources;
                  },
                  "<</Font<</F0 7 0 R>>/XObject<<>>>>"},
        ValueCase{"ReplacedKeyMovesToTheEnd",
                  [] {
                      auto dictionary = std::make_unique<TPdfDictionary>(nullptr);
                      dictionary->AddItem("Type", "A");
                      dictionary->AddItem("Size", 1);
                      dictionary->AddItem("Type", "B");
                      return dictionary;
                  },
                  "<</Size 1/Type/B>>"},
        ValueCase{"InternalEntryIsNotWritten",
                  [] {
                      auto dictionary = std::make_unique<TPdfDictionary>(nullptr);
                      dictionary->AddItem("Hidden", std::make_unique<TPdfNumber>(1), true);
                      dictionary->AddItemText("Shown", "t");
                      return dictionary;
                  },
                  "<</Shown(t)>>"},
        ValueCase{"EscapedKey",
                  [] {
                      auto dictionary = std::make_unique<TPdfDictionary>(nullptr);
                      dictionary->AddItem("A B", 2);
                      return dictionary;
                  },
                  "<</A#20B 2>>"}));

// Text strings: PDFDocEncoding literals, everything else UTF-16BE with its byte-order mark.
INSTANTIATE_TEST_SUITE_P(
    TextStrings, WrittenValues,
    ::testing::Values(
        ValueCase{"Ascii", Make<TPdfTextUTF8>("Prilis"s), "(Prilis)"},
        ValueCase{"Empty", Make<TPdfTextUTF8>(""s), "()"},
        ValueCase{"Escaped", Make<TPdfTextUTF8>("a(b)\t\n"s), "(a\\(b\\)\\t\\n)"},
        ValueCase{"Latin1", Make<TPdfTextUTF8>("Novák"s), "(Nov\xE1k)"},
        ValueCase{"TypographicQuotes", Make<TPdfTextUTF8>("„a“ ‚b‘ ”c’"s), "(\x8C" "a\x8D \x91" "b\x8F \x8E" "c\x90)"},
        ValueCase{"DashesAndEuro", Make<TPdfTextUTF8>("–—€…•"s), "(\x85\x84\xA0\x83\x80)"},
        ValueCase{"PdfDocExtras", Make<TPdfTextUTF8>("ŠšŽžŒœŸŁłı™ﬁﬂ"s), "(\x97\x9D\x99\x9E\x96\x9C\x98\x95\x9B\x9A\x92\x93\x94)"},
        ValueCase{"SpacingAccents", Make<TPdfTextUTF8>("˘ˇˆ˙˝˛˚˜"s), "(\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F)"},
        ValueCase{"Czech", Make<TPdfTextUTF8>("Příliš"s), "<FEFF0050015900ED006C00690161>"},
        ValueCase{"TextStringCzech", [] { return std::make_unique<TPdfTextString>(u"Příliš"); },
                  "<FEFF0050015900ED006C00690161>"},
        ValueCase{"TextStringAscii", [] { return std::make_unique<TPdfTextString>(u"Prilis"); }, "(Prilis)"},
        ValueCase{"ControlCharacter", Make<TPdfTextUTF8>("a\x01"s), "<FEFF00610001>"},
        ValueCase{"SoftHyphen", Make<TPdfTextUTF8>("\u00AD"s), "<FEFF00AD>"},
        ValueCase{"Delete", Make<TPdfTextUTF8>("\x7F"s), "<FEFF007F>"},
        ValueCase{"OutsideBasicPlane", Make<TPdfTextUTF8>("😀"s), "<FEFFD83DDE00>"}));

TEST(TPdfTextString, ReadsBackAsUtf16)
{
    TPdfTextString text(u"Účet");
    EXPECT_EQ(text.Value(), u"Účet");
    EXPECT_EQ(static_cast<TPdfTextUTF8&>(text).Value(), "Účet");
    text.SetValue(u"č");
    EXPECT_EQ(Written(text), "<FEFF010D>");
}

class ObjectTable : public ::testing::Test {
protected:
    TPdfXref xref;
};

TEST_F(ObjectTable, NumbersInRegistrationOrderAndResolvesReferences)
{
    TPdfObject& first = xref.AddObject(std::make_unique<TPdfNumber>(10));
    TPdfObject& second = xref.AddObject(std::make_unique<TPdfNumber>(20));
    EXPECT_EQ(first.ObjectNumber(), 1);
    EXPECT_EQ(second.ObjectNumber(), 2);
    EXPECT_EQ(first.ObjectType(), otIndirectObject);
    EXPECT_EQ(xref.ItemCount(), 3);
    EXPECT_EQ(xref.GetObject(2), &second);
    EXPECT_EQ(xref.GetObject(0), nullptr);
    EXPECT_EQ(xref.GetObject(3), nullptr);
    EXPECT_EQ(xref.GetObject(-1), nullptr);

    TPdfDictionary dictionary(&xref);
    dictionary.AddItem("Value", second);
    EXPECT_EQ(dictionary.ValueByName("Value"), &second);
    EXPECT_EQ(dictionary.PdfNumberByName("Value"), &second);
    EXPECT_EQ(dictionary.PdfTextByName("Value"), nullptr) << "a number is no text";
    EXPECT_EQ(dictionary.PdfTextValueByName("Missing"), "");
    EXPECT_EQ(Written(dictionary), "<</Value 2 0 R>>");

    TPdfDictionary unmanaged(nullptr);
    unmanaged.AddItem("Value", second);
    EXPECT_EQ(unmanaged.ValueByName("Value"), nullptr);
}

TEST_F(ObjectTable, RefusesNullAndRegisteredObjects)
{
    EXPECT_THROW(xref.AddObject(std::unique_ptr<TPdfObject>()), EPdfInvalidOperation);
    EXPECT_THROW(xref.AddObject(std::make_unique<TPdfVirtualObject>(1)), EPdfInvalidOperation);
    EXPECT_EQ(xref.ItemCount(), 1);
}

TEST_F(ObjectTable, WritesNumberedDefinitionsOnlyForIndirectObjects)
{
    auto& catalog = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    catalog.AddItem("Type", "Catalog");
    EXPECT_EQ(Defined(catalog), "1 0 obj\n<</Type/Catalog>>\nendobj\n");
    EXPECT_EQ(Written(catalog), "1 0 R");

    TPdfNumber direct(3);
    TPdfWrite w(nullptr);
    EXPECT_THROW(direct.WriteValueTo(w), EPdfInvalidOperation);
    EXPECT_EQ(w.ToPDFString(), "");
}

TEST_F(ObjectTable, TableHasTwentyByteLines)
{
    for (int i = 0; i < 9; ++i)
        xref.AddObject(std::make_unique<TPdfNull>());
    xref.GetItem(1).SetByteOffset(15);
    xref.GetItem(9).SetByteOffset(1234567890);
    TPdfWrite w(nullptr);
    xref.WriteXrefTable(w);
    std::string expected = "xref\n0 10\n0000000000 65535 f \n0000000015 00000 n \n";
    for (int i = 2; i < 9; ++i)
        expected += "0000000000 00000 n \n";
    expected += "1234567890 00000 n \n";
    EXPECT_EQ(w.ToPDFString(), expected);
}

// Only a written object goes (one stored in the object stream is still to be written with
// it); its entry keeps the offset for the table, and a reference to it is still written.
TEST_F(ObjectTable, LetsGoOfAnObjectOnlyOnceWritten)
{
    xref.AddObject(std::make_unique<TPdfNumber>(1));
    xref.AddObject(std::make_unique<TPdfNumber>(2));
    TPdfObject& stored = xref.AddObject(std::make_unique<TPdfNumber>(3));
    xref.GetItem(2).SetByteOffset(40);
    xref.GetItem(3).SetByteOffset(TPdfXrefEntry::kInObjectStream);
    xref.GetItem(3).SetObjectStreamIndex(0);
    TPdfArray references(&xref);
    references.AddItem(*xref.GetObject(2));
    for (std::int32_t number = 1; number <= 3; ++number)
        xref.ReleaseIfWritten(number);
    EXPECT_NE(xref.GetObject(1), nullptr) << "not written yet";
    EXPECT_EQ(xref.GetObject(2), nullptr);
    EXPECT_EQ(xref.GetObject(3), &stored);
    EXPECT_EQ(xref.GetItem(2).ByteOffset(), 40);
    EXPECT_EQ(Written(references), "[2 0 R]");
    EXPECT_THROW(xref.ReleaseIfWritten(4), EPdfInvalidValue);
}

// One step of saving page by page on the object table: register an object (kept back for
// the end or not), release or keep back an object by number, or flush: the numbers the flush
// must write, each then written.
struct FlushStep {
    enum Kind { add, addKept, release, keepBack, flush } kind;
    std::int32_t number = 0;
    std::vector<std::int32_t> written = {};
};

struct FlushCase {
    const char* label;
    std::vector<FlushStep> steps;
};

void PrintTo(const FlushCase& row, std::ostream* out) { *out << row.label; }

class FlushWalk : public ::testing::TestWithParam<FlushCase> {};

TEST_P(FlushWalk, WritesEachObjectOnceInNumberOrderAndKeptOnesWhenReleased)
{
    TPdfXref xref;
    std::int32_t offset = 10;
    std::vector<std::int32_t> flushed;
    for (const FlushStep& step : GetParam().steps) {
        switch (step.kind) {
        case FlushStep::add:
        case FlushStep::addKept: {
            auto& object = xref.AddObject(std::make_unique<TPdfNull>());
            if (step.kind == FlushStep::addKept)
                object.MarkSaveAtTheEnd();
            break;
        }
        case FlushStep::release:
            xref.ForceSaveNow(*xref.GetObject(step.number));
            break;
        case FlushStep::keepBack:
            xref.GetObject(step.number)->MarkSaveAtTheEnd();
            break;
        case FlushStep::flush: {
            const std::vector<std::int32_t> numbers = xref.TakeFlushable();
            EXPECT_EQ(numbers, step.written) << "flush number " << flushed.size() + 1;
            for (const std::int32_t number : numbers)
                xref.GetItem(number).SetByteOffset(offset += 10);
            flushed.push_back(static_cast<std::int32_t>(numbers.size()));
            break;
        }
        }
    }
    for (std::int32_t number = 1; number < xref.ItemCount(); ++number)
        EXPECT_EQ(xref.GetItem(number).ByteOffset() > 0, !xref.GetObject(number)->SaveAtTheEnd())
            << "object " << number << ": written unless still kept back";
}

INSTANTIATE_TEST_SUITE_P(Steps, FlushWalk, ::testing::Values(
    FlushCase{"NothingRegisteredNothingWritten", {{FlushStep::flush}}},
    FlushCase{"NewObjectsOnceInNumberOrder",
              {{FlushStep::add}, {FlushStep::add}, {FlushStep::flush, 0, {1, 2}}, {FlushStep::flush, 0, {}},
               {FlushStep::add}, {FlushStep::flush, 0, {3}}}},
    FlushCase{"KeptBackUntilReleased",
              {{FlushStep::add}, {FlushStep::addKept}, {FlushStep::add}, {FlushStep::flush, 0, {1, 3}},
               {FlushStep::flush, 0, {}}, {FlushStep::release, 2}, {FlushStep::flush, 0, {2}},
               {FlushStep::flush, 0, {}}}},
    FlushCase{"ReleasedOnesAmongNewOnesInNumberOrder",
              {{FlushStep::addKept}, {FlushStep::add}, {FlushStep::addKept}, {FlushStep::flush, 0, {2}},
               {FlushStep::add}, {FlushStep::addKept}, {FlushStep::add}, {FlushStep::release, 3},
               {FlushStep::release, 1}, {FlushStep::flush, 0, {1, 3, 4, 6}}, {FlushStep::release, 5},
               {FlushStep::flush, 0, {5}}}},
    FlushCase{"ReleasedBeforeAnyFlushLooked",
              {{FlushStep::addKept}, {FlushStep::addKept}, {FlushStep::release, 2}, {FlushStep::flush, 0, {2}},
               {FlushStep::flush, 0, {}}}},
    FlushCase{"ReleasedTwiceWrittenOnce",
              {{FlushStep::addKept}, {FlushStep::flush, 0, {}}, {FlushStep::release, 1}, {FlushStep::release, 1},
               {FlushStep::flush, 0, {1}}, {FlushStep::release, 1}, {FlushStep::flush, 0, {}}}},
    FlushCase{"KeptBackAgainAfterReleaseWaitsForTheNextRelease",
              {{FlushStep::addKept}, {FlushStep::flush, 0, {}}, {FlushStep::release, 1}, {FlushStep::keepBack, 1},
               {FlushStep::flush, 0, {}}, {FlushStep::release, 1}, {FlushStep::flush, 0, {1}}}},
    FlushCase{"KeptToTheEndStaysUnwritten",
              {{FlushStep::add}, {FlushStep::addKept}, {FlushStep::flush, 0, {1}}, {FlushStep::add},
               {FlushStep::flush, 0, {3}}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TPdfArray, HoldsNumberedObjectsAsReferences)
{
    TPdfXref xref;
    TPdfObject& seven = [&xref]() -> TPdfObject& {
        for (int i = 0; i < 6; ++i)
            xref.AddObject(std::make_unique<TPdfNull>());
        return xref.AddObject(std::make_unique<TPdfNumber>(7));
    }();
    TPdfArray array(&xref);
    EXPECT_EQ(array.AddItem(seven), 0);
    EXPECT_EQ(array.AddItem(seven), 1);
    EXPECT_EQ(Written(array), "[7 0 R 7 0 R]");
    EXPECT_EQ(array.Items(1), &seven);

    const std::int32_t index = array.AddItem(std::make_unique<TPdfName>("N"));
    TPdfObject& direct = *array.Items(index);
    EXPECT_EQ(array.AddItem(direct), index) << "a direct object already held is not added again";
    TPdfNumber stranger(1);
    EXPECT_THROW(array.AddItem(stranger), EPdfInvalidOperation);
    EXPECT_THROW(array.Items(3), EPdfInvalidValue);
    EXPECT_THROW(array.AddItem(std::unique_ptr<TPdfObject>()), EPdfInvalidValue);

    array.InsertItem(0, std::make_unique<TPdfNumber>(0));
    array.InsertItem(1, seven);
    EXPECT_EQ(Written(array), "[0 7 0 R 7 0 R 7 0 R/N]");
    EXPECT_THROW(array.InsertItem(6, std::make_unique<TPdfNull>()), EPdfInvalidValue);

    EXPECT_EQ(array.FindName("N"), &direct);
    EXPECT_EQ(array.FindName("n"), nullptr);
    EXPECT_TRUE(array.RemoveName("N"));
    EXPECT_FALSE(array.RemoveName("N"));
    EXPECT_EQ(Written(array), "[0 7 0 R 7 0 R 7 0 R]");
}

TEST(TPdfDictionary, ElementsNeedAValueAndReferencesNeedANumber)
{
    TPdfDictionary dictionary(nullptr);
    dictionary.AddItem("Kept", 1);
    try {
        dictionary.AddItem("Kept", std::unique_ptr<TPdfObject>());
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidValue& error) {
        EXPECT_STREQ(error.what(), "TPdfDictionaryElement");
    }
    TPdfNumber direct(2);
    EXPECT_THROW(dictionary.AddItem("Ref", direct), EPdfInvalidOperation);
    EXPECT_EQ(Written(dictionary), "<</Kept 1>>") << "a refused value changes nothing";

    dictionary.AddItem("Hidden", std::make_unique<TPdfNumber>(5), true);
    ASSERT_NE(dictionary.PdfNumberByName("Hidden"), nullptr);
    EXPECT_EQ(dictionary.PdfNumberByName("Hidden")->Value(), 5);
    EXPECT_EQ(dictionary.ValueByName("hidden"), nullptr) << "keys are compared exactly";
    dictionary.RemoveItem("Kept");
    dictionary.RemoveItem("Absent");
    EXPECT_EQ(dictionary.ItemCount(), 1);
    EXPECT_EQ(Written(dictionary), "<<>>");
}

TEST(TPdfDictionary, TextLookups)
{
    TPdfDictionary dictionary(nullptr);
    dictionary.AddItem("Type", "Pages");
    dictionary.AddItemText("Bytes", "x\xFF");
    dictionary.AddItemTextUTF8("Utf8", "Účet");
    dictionary.AddItemTextString("Utf16", u"Účet");
    EXPECT_EQ(dictionary.TypeOf(), "Pages");
    EXPECT_EQ(dictionary.PdfTextValueByName("Bytes"), "x\xFF");
    EXPECT_EQ(dictionary.PdfTextUTF8ValueByName("Utf8"), "Účet");
    EXPECT_EQ(dictionary.PdfTextUTF8ValueByName("Utf16"), "Účet");
    EXPECT_EQ(dictionary.PdfTextStringValueByName("Utf16"), u"Účet");
    EXPECT_EQ(dictionary.PdfTextStringValueByName("Absent"), u"");
    EXPECT_EQ(TPdfDictionary(nullptr).TypeOf(), "");
}

// zlib's inflate of deflated data.
std::string Inflated(const std::string& packed, std::size_t size)
{
    std::string unpacked(size + 16, '\0');
    uLongf unpackedSize = static_cast<uLongf>(unpacked.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &unpackedSize,
                         reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())),
              Z_OK);
    unpacked.resize(unpackedSize);
    return unpacked;
}

// A stream of `size` bytes written by a compressing document, and its deflated data; the
// same whether it is deflated when written or handed to a worker before.
struct StreamCase {
    std::size_t size;
    TPdfCompressionMethod method;
    bool deflated;
    bool ahead = false;
};

class StreamFilter : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamFilter, DeflatesFromAHundredBytes)
{
    TPdfDeflateWorker worker;
    TPdfDocument doc;
    doc.SetCompressionMethod(GetParam().method);
    auto& stream = doc.Xref().AddObject(std::make_unique<TPdfStream>(doc));
    std::string data;
    for (std::size_t i = 0; i < GetParam().size; ++i)
        data += static_cast<char>('a' + i % 26);
    stream.Writer().Add(data);
    if (GetParam().ahead)
        stream.DeflateAhead(worker);
    const std::string number = std::to_string(stream.ObjectNumber());
    const std::string written = Defined(stream, &doc);

    if (!GetParam().deflated) {
        EXPECT_EQ(written, number + " 0 obj\n<</Length " + std::to_string(data.size()) + ">>\nstream\n" + data +
                               "\nendstream\nendobj\n");
        return;
    }
    const std::string head = number + " 0 obj\n<</Length ";
    ASSERT_TRUE(written.starts_with(head)) << written;
    const std::size_t dictionaryEnd = written.find("/Filter/FlateDecode>>\nstream\n");
    ASSERT_NE(dictionaryEnd, std::string::npos) << written;
    const std::size_t length = std::stoul(written.substr(head.size(), dictionaryEnd - head.size()));
    const std::size_t dataStart = dictionaryEnd + std::string("/Filter/FlateDecode>>\nstream\n").size();
    ASSERT_EQ(written.substr(dataStart + length), "\nendstream\nendobj\n");
    const std::string packed = written.substr(dataStart, length);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78) << "zlib header with a 32 KiB window";
    EXPECT_EQ(Inflated(packed, data.size()), data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StreamFilter,
                         ::testing::Values(StreamCase{0, cmFlateDecode, false}, StreamCase{99, cmFlateDecode, false},
                                           StreamCase{100, cmFlateDecode, true}, StreamCase{5000, cmFlateDecode, true},
                                           StreamCase{100, cmNone, false}, StreamCase{0, cmFlateDecode, false, true},
                                           StreamCase{99, cmFlateDecode, false, true},
                                           StreamCase{100, cmFlateDecode, true, true},
                                           StreamCase{5000, cmFlateDecode, true, true},
                                           StreamCase{100, cmNone, false, true}));

// Pieces given one after another come back each as its own data, the same bytes as deflating
// at once, taken in any order.
TEST(TPdfDeflateWorker, DeflatesEachPieceAsDeflateDoes)
{
    TPdfDeflateWorker worker;
    std::vector<std::string> pieces;
    std::vector<std::future<std::string>> deflated;
    for (int i = 0; i < 40; ++i) {
        std::string piece;
        for (int j = 0; j < 2000 + 97 * i; ++j)
            piece += static_cast<char>('A' + (i * 7 + j * j) % 23);
        pieces.push_back(piece);
        deflated.push_back(worker.Deflate(piece));
    }
    for (std::size_t i = pieces.size(); i-- > 0;) {
        const std::string packed = deflated[i].get();
        EXPECT_EQ(packed, Deflate(pieces[i])) << i;
        EXPECT_EQ(Inflated(packed, pieces[i].size()), pieces[i]) << i;
    }
}

// A worker that goes with pieces still waiting ends its thread; each future then holds the
// piece deflated or tells that it was dropped.
TEST(TPdfDeflateWorker, GoesWithPiecesStillWaiting)
{
    const std::string piece(1 << 20, 'x');
    std::vector<std::future<std::string>> deflated;
    {
        TPdfDeflateWorker worker;
        for (int i = 0; i < 20; ++i)
            deflated.push_back(worker.Deflate(piece));
    }
    for (std::future<std::string>& future : deflated) {
        try {
            EXPECT_EQ(Inflated(future.get(), piece.size()), piece);
        } catch (const std::future_error& error) {
            EXPECT_EQ(error.code(), std::future_errc::broken_promise);
        }
    }
}

TEST(TPdfObjectStream, StoresObjectValuesBehindTheirOffsets)
{
    TPdfDocument doc;
    doc.SetCompressionMethod(cmNone);
    auto& first = doc.Xref().AddObject(std::make_unique<TPdfDictionary>(&doc.Xref()));
    first.AddItem("A", 1);
    auto& second = doc.Xref().AddObject(std::make_unique<TPdfDictionary>(&doc.Xref()));
    second.AddItem("B", std::make_unique<TPdfArray>(nullptr));
    auto& objects = doc.Xref().AddObject(std::make_unique<TPdfObjectStream>(doc));
    EXPECT_EQ(objects.AddObject(first), 0);
    EXPECT_EQ(objects.AddObject(second), 1);
    EXPECT_EQ(objects.ObjectCount(), 2);
    const std::string n = std::to_string(objects.ObjectNumber());
    const std::string a = std::to_string(first.ObjectNumber());
    const std::string b = std::to_string(second.ObjectNumber());
    const std::string header = a + " 0 " + b + " 8 ";
    const std::string data = header + "<</A 1>><</B[]>>";
    EXPECT_EQ(Defined(objects, &doc), n + " 0 obj\n<</Length " + std::to_string(data.size()) + "/Type/ObjStm/N 2/First " +
                                          std::to_string(header.size()) + ">>\nstream\n" + data + "\nendstream\nendobj\n");
}

// The "W" widths of a cross-reference stream at that address, with that many pages.
struct WidthCase {
    std::int32_t address;
    int pages;
    const char* widths;
};

class CrossReferenceStreamWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(CrossReferenceStreamWidths, FollowTheAddressAndTheStoredObjects)
{
    TPdfDocument doc;
    for (int i = 0; i < GetParam().pages; ++i)
        doc.AddPage();
    TPdfTrailer& trailer = doc.Trailer();
    trailer.ToCrossReference(doc);
    ASSERT_NE(trailer.ObjectStream(), nullptr);
    EXPECT_EQ(trailer.ObjectStream()->ObjectCount(), 3 + GetParam().pages) << "catalog, info, page tree, pages";
    trailer.SetXrefAddress(GetParam().address);
    TPdfWrite w(&doc);
    trailer.WriteTrailer(w);
    TPdfArray* widths = trailer.Attributes().PdfArrayByName("W");
    ASSERT_NE(widths, nullptr);
    EXPECT_EQ(Written(*widths), GetParam().widths);
    EXPECT_EQ(doc.Xref().GetItem(trailer.CrossReference()->ObjectNumber()).ByteOffset(), GetParam().address);
    EXPECT_TRUE(w.ToPDFString().ends_with("\nendobj\n\nstartxref\n" + std::to_string(GetParam().address) + "\n%%EOF\n"));
}

INSTANTIATE_TEST_SUITE_P(Limits, CrossReferenceStreamWidths,
                         ::testing::Values(WidthCase{59999, 1, "[1 2 1]"}, WidthCase{60000, 1, "[1 3 1]"},
                                           WidthCase{13421771, 1, "[1 3 1]"}, WidthCase{13421772, 1, "[1 4 1]"},
                                           WidthCase{1000, 251, "[1 2 1]"}, WidthCase{1000, 252, "[1 2 2]"}));

class PageTree : public ::testing::Test {
protected:
    static std::int32_t Count(const TPdfDictionary& node) { return node.PdfNumberByName("Count")->Value(); }

    TPdfDocument doc;
    TPdfDictionary& root = doc.CurrentPages();
};

TEST_F(PageTree, CountsLeafPagesInEveryAncestor)
{
    TPdfDictionary& child = doc.CreatePages(&root);
    TPdfDictionary& grandchild = doc.CreatePages(&child);
    EXPECT_EQ(child.PdfDictionaryByName("Parent"), &root);
    EXPECT_EQ(grandchild.PdfDictionaryByName("Parent"), &child);
    EXPECT_EQ(Count(root), 0);

    doc.SetCurrentPages(grandchild);
    doc.AddPage();
    doc.AddPage();
    doc.SetCurrentPages(root);
    doc.AddPage();
    EXPECT_EQ(Count(grandchild), 2);
    EXPECT_EQ(Count(child), 2);
    EXPECT_EQ(Count(root), 3);
    EXPECT_EQ(root.PdfArrayByName("Kids")->ItemCount(), 2);

    const std::string r = std::to_string(root.ObjectNumber());
    EXPECT_EQ(OwnValue(child), "<</Type/Pages/Kids[" + std::to_string(grandchild.ObjectNumber()) + " 0 R]/Count 2/Parent " +
                                  r + " 0 R>>");
}

TEST_F(PageTree, AddingANodeBringsItsPages)
{
    TPdfDictionary& loose = doc.CreatePages(nullptr);
    EXPECT_EQ(&doc.Root().Pages(), &loose) << "a node without parent becomes the root";
    doc.SetCurrentPages(loose);
    doc.AddPage();
    doc.AddPage();
    AddPageToTree(root, loose);
    EXPECT_EQ(Count(root), 2);
    EXPECT_EQ(loose.PdfDictionaryByName("Parent"), &root);
}

TEST_F(PageTree, RefusesCyclesAndDirectDictionaries)
{
    TPdfDictionary& child = doc.CreatePages(&root);
    EXPECT_THROW(AddPageToTree(child, root), EPdfInvalidOperation);
    EXPECT_THROW(AddPageToTree(child, child), EPdfInvalidOperation);
    TPdfDictionary direct(&doc.Xref());
    EXPECT_THROW(AddPageToTree(root, direct), EPdfInvalidOperation);
    EXPECT_EQ(Count(root), 0);
    EXPECT_EQ(root.PdfArrayByName("Kids")->ItemCount(), 1);
    EXPECT_THROW(doc.SetCurrentPages(direct), EPdfInvalidValue);
}

} // namespace
} // namespace qelpdf
