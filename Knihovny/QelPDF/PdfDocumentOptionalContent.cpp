// TPdfDocument: optional content groups and the catalog's "OCProperties".
#include "Knihovny/QelPDF/PdfDocument.h"

#include "Knihovny/QelPDF/PdfArray.h"
#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfError.h"

#include <memory>

namespace qelpdf {

namespace {

// The array of Parent's children in the viewer's list: the array that follows Parent in
// Order (inserted when missing), searched for in the nested arrays too; nullptr when
// Parent is nowhere.
TPdfArray* FindOrderChildren(TPdfArray& Order, const TPdfObject& Parent)
{
    for (std::int32_t i = 0; i < Order.ItemCount(); ++i) {
        if (Order.Items(i) != &Parent)
            continue;
        if (i + 1 < Order.ItemCount())
            if (auto* children = dynamic_cast<TPdfArray*>(Order.Items(i + 1)))
                return children;
        auto children = std::make_unique<TPdfArray>(Order.ObjectMgr());
        TPdfArray* inserted = children.get();
        Order.InsertItem(i + 1, std::move(children));
        return inserted;
    }
    for (std::int32_t i = 0; i < Order.ItemCount(); ++i)
        if (auto* nested = dynamic_cast<TPdfArray*>(Order.Items(i)))
            if (TPdfArray* found = FindOrderChildren(*nested, Parent))
                return found;
    return nullptr;
}

} // namespace

void TPdfDocument::CreateOptionalContentProperties()
{
    if (fFileFormat < pdf15)
        fFileFormat = pdf15;
    auto configuration = std::make_unique<TPdfDictionary>(FXref.get());
    configuration->AddItem("BaseState", "ON");
    configuration->AddItem("OFF", std::make_unique<TPdfArray>(FXref.get()));
    configuration->AddItem("Order", std::make_unique<TPdfArray>(FXref.get()));
    configuration->AddItem("ListMode", "AllPages");
    configuration->AddItem("RBGroups", std::make_unique<TPdfArray>(FXref.get()));
    auto properties = std::make_unique<TPdfDictionary>(FXref.get());
    properties->AddItem("D", std::move(configuration));
    properties->AddItem("OCGs", std::make_unique<TPdfArray>(FXref.get()));
    FRoot->Data()->AddItem("OCProperties", std::move(properties));
}

void TPdfDocument::SetUseOptionalContent(bool AValue)
{
    if (AValue && fPDFA1)
        throw EPdfInvalidOperation("PDF/A-1 not allowed when optional content is enabled");
    if (fSaveToStreamWriter)
        throw EPdfInvalidOperation("SetUseOptionalContent");
    FUseOptionalContent = AValue;
    NewDoc();
}

TPdfDictionary* TPdfDocument::OptionalContentConfiguration() const
{
    const TPdfDictionary* properties = FRoot->Data()->PdfDictionaryByName("OCProperties");
    return properties ? properties->PdfDictionaryByName("D") : nullptr;
}

TPdfOptionalContentGroup* TPdfDocument::CreateOptionalContentGroup(TPdfOptionalContentGroup* ParentContentGroup,
                                                                   std::u16string_view Title, bool Visible)
{
    if (!FUseOptionalContent)
        return nullptr;
    auto& group = FXref->AddObject(std::make_unique<TPdfOptionalContentGroup>(FXref.get()));
    group.AddItem("Type", "OCG");
    group.AddItemTextString("Name", Title);
    const TPdfDictionary* properties = FRoot->Data()->PdfDictionaryByName("OCProperties");
    if (!properties)
        return &group;
    if (TPdfDictionary* configuration = properties->PdfDictionaryByName("D")) {
        TPdfArray* list = configuration->PdfArrayByName("Order");
        if (list && ParentContentGroup)
            list = FindOrderChildren(*list, *ParentContentGroup);
        if (list)
            list->AddItem(group);
        if (TPdfArray* off = configuration->PdfArrayByName("OFF"); off && !Visible)
            off->AddItem(group);
    }
    if (TPdfArray* groups = properties->PdfArrayByName("OCGs"))
        groups->AddItem(group);
    return &group;
}

void TPdfDocument::CreateOptionalContentRadioGroup(std::span<TPdfOptionalContentGroup* const> ContentGroups)
{
    if (!FUseOptionalContent || ContentGroups.empty())
        return;
    const TPdfDictionary* configuration = OptionalContentConfiguration();
    TPdfArray* radioGroups = configuration ? configuration->PdfArrayByName("RBGroups") : nullptr;
    if (!radioGroups)
        return;
    auto radio = std::make_unique<TPdfArray>(FXref.get());
    for (const TPdfOptionalContentGroup* group : ContentGroups)
        if (group)
            radio->AddItem(*group);
    if (radio->ItemCount() > 0)
        radioGroups->AddItem(std::move(radio));
}

} // namespace qelpdf
