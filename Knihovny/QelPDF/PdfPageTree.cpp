#include "Knihovny/QelPDF/PdfPageTree.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfError.h"

#include <memory>

namespace qelpdf {

namespace {

std::int32_t CountOf(const TPdfDictionary& node)
{
    const TPdfNumber* count = node.PdfNumberByName("Count");
    return count ? count->Value() : 0;
}

// Sets "Count" in place, so that the entry keeps its position.
void SetCount(TPdfDictionary& node, std::int32_t value)
{
    if (TPdfNumber* count = node.PdfNumberByName("Count"))
        count->SetValue(value);
    else
        node.AddItem("Count", value);
}

} // namespace

void AddPageToTree(TPdfDictionary& Node, TPdfDictionary& Kid)
{
    if (Node.ObjectType() != otIndirectObject || Kid.ObjectType() != otIndirectObject)
        throw EPdfInvalidOperation("AddPageToTree");
    for (TPdfDictionary* node = &Node; node; node = node->PdfDictionaryByName("Parent"))
        if (node == &Kid)
            throw EPdfInvalidOperation("AddPageToTree");
    TPdfArray* kids = Node.PdfArrayByName("Kids");
    if (!kids) {
        Node.AddItem("Kids", std::make_unique<TPdfArray>(Node.ObjectMgr()));
        kids = Node.PdfArrayByName("Kids");
    }
    kids->AddItem(Kid);
    const bool isNode = Kid.TypeOf() == "Pages";
    if (isNode)
        Kid.AddItem("Parent", Node);
    const std::int32_t leaves = isNode ? CountOf(Kid) : 1;
    for (TPdfDictionary* node = &Node; node; node = node->PdfDictionaryByName("Parent"))
        SetCount(*node, CountOf(*node) + leaves);
}

} // namespace qelpdf
