#include "platform/dataset/ClientDataSet.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/ErrorNote_p.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

// The names of a list such as "Poradi; Rok", blanks around each name left out.
std::vector<std::string> splitNames(std::string_view names)
{
    std::vector<std::string> result;
    while (!names.empty()) {
        const std::size_t end = std::min(names.find(';'), names.size());
        std::string_view name = names.substr(0, end);
        const std::size_t first = name.find_first_not_of(' ');
        if (first != std::string_view::npos)
            result.emplace_back(name.substr(first, name.find_last_not_of(' ') - first + 1));
        names.remove_prefix(std::min(end + 1, names.size()));
    }
    return result;
}

// The order of two values of one column: NULL first, then by value.
int compareValues(const Variant& a, const Variant& b)
{
    if (a.index() != b.index())
        return a.index() < b.index() ? -1 : 1;
    return std::visit(
        [&b](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<T, Bytes>) {
                return x.data.compare(std::get<T>(b).data);
            } else {
                const T& y = std::get<T>(b);
                return x < y ? -1 : y < x ? 1 : 0;
            }
        },
        a);
}

// Whether each stored field takes the file's column at its own place, and every column has one.
bool inFileOrder(const std::vector<std::size_t>& source, std::size_t columns)
{
    for (std::size_t i = 0; i < source.size(); ++i)
        if (source[i] != i)
            return false;
    return source.size() == columns;
}

[[noreturn]] void notFound(std::string_view name, const std::string& fileName)
{
    throw DataSetError("Pole '" + std::string(name) + "' nebylo nalezeno" + fileNote(fileName));
}

[[noreturn]] void notEditing()
{
    throw DataSetError("Datová sada není v režimu úprav");
}

[[noreturn]] void noFileName()
{
    throw DataSetError("Není zadán soubor s daty");
}

} // namespace

ClientDataSet::ClientDataSet() = default;

ClientDataSet::~ClientDataSet()
{
    unlinkMaster();
    for (DataSource* source : sources_)
        source->dataSet_ = nullptr;
}

void ClientDataSet::SetFileName(std::string fileName)
{
    fileName_ = std::move(fileName);
}

void ClientDataSet::UpdateFieldDefs()
{
    if (fileName_.empty())
        noFileName();
    fieldDefs_ = readPacketFile(fileName_).fields;
}

void ClientDataSet::AddFieldDef(FieldDef def)
{
    checkInactive();
    if (std::any_of(fieldDefs_.begin(), fieldDefs_.end(),
                    [&](const FieldDef& d) { return equalsIgnoringAsciiCase(d.name, def.name); }))
        throw DataSetError("Pole '" + def.name + "' již existuje");
    fieldDefs_.push_back(std::move(def));
}

void ClientDataSet::CreateFields()
{
    checkInactive();
    for (const FieldDef& def : fieldDefs_)
        addField(def, false);
}

Field& ClientDataSet::AddCalculatedField(const std::string& name, FieldType type, int size)
{
    checkInactive();
    if (type != FieldType::String && type != FieldType::Int32 && type != FieldType::Date)
        throw DataSetError("Počítané pole '" + name + "' může být jen text, celé číslo nebo datum");
    return addField({name, type, type == FieldType::String ? size : 0}, true);
}

Field& ClientDataSet::addField(FieldDef def, bool calculated)
{
    if (FindField(def.name))
        throw DataSetError("Pole '" + def.name + "' již existuje");
    const int slot = calculated ? calculatedCount_ : static_cast<int>(storedFields_.size());
    const int index = static_cast<int>(fields_.size());
    ownedFields_.push_back(std::unique_ptr<Field>(new Field(*this, std::move(def), calculated, index, slot)));
    Field* field = ownedFields_.back().get();
    fields_.push_back(field);
    if (calculated)
        ++calculatedCount_;
    else
        storedFields_.push_back(field);
    return *field;
}

void ClientDataSet::dropFields()
{
    fields_.clear();
    storedFields_.clear();
    ownedFields_.clear();
    calculatedCount_ = 0;
    defaultFields_ = false;
}

void ClientDataSet::SetBeforeOpen(std::function<void(ClientDataSet&)> handler)
{
    beforeOpen_ = std::move(handler);
}

void ClientDataSet::SetOnCalcFields(std::function<void(ClientDataSet&)> handler)
{
    onCalcFields_ = std::move(handler);
}

void ClientDataSet::checkActive() const
{
    if (!Active())
        throw DataSetError("Datová sada není otevřena");
}

void ClientDataSet::checkInactive() const
{
    if (Active())
        throw DataSetError("Operaci nelze provést s otevřenou datovou sadou");
}

void ClientDataSet::checkBrowseMode()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    if (modified_)
        Post();
    else
        Cancel();
}

void ClientDataSet::Open()
{
    if (Active())
        return;
    if (beforeOpen_)
        beforeOpen_(*this);
    if (fileName_.empty())
        noFileName();
    const DataPacket packet = readPacketFile(fileName_);
    fieldDefs_ = packet.fields;
    activate(packet);
}

void ClientDataSet::SetData(const DataPacket& packet)
{
    checkInactive();
    if (beforeOpen_)
        beforeOpen_(*this);
    fieldDefs_ = packet.fields;
    activate(packet);
}

DataPacket ClientDataSet::Data() const
{
    checkActive();
    DataPacket packet;
    for (const Field* field : storedFields_)
        packet.fields.push_back(field->def_);
    for (const Row& row : rows_)
        packet.rows.push_back(row.values);
    packet.defaultOrder = defaultOrder_;
    packet.primaryKey = primaryKey_;
    return packet;
}

void ClientDataSet::CreateDataSet()
{
    checkInactive();
    activate(DataPacket{fieldDefs_, {}});
}

void ClientDataSet::activate(const DataPacket& packet)
{
    const std::vector<FieldDef>& columns = packet.fields;
    try {
        if (fields_.empty()) {
            for (const FieldDef& column : columns)
                addField(column, false);
            defaultFields_ = true;
        }
        std::vector<std::size_t> source;
        for (const Field* field : storedFields_) {
            const auto column = std::find_if(columns.begin(), columns.end(), [&](const FieldDef& c) {
                return equalsIgnoringAsciiCase(c.name, field->FieldName());
            });
            if (column == columns.end())
                notFound(field->FieldName(), fileName_);
            source.push_back(static_cast<std::size_t>(column - columns.begin()));
        }
        // The default order and the primary key number the file's columns.
        const bool fileOrder = inFileOrder(source, columns.size());
        defaultOrder_ = fileOrder ? packet.defaultOrder : std::vector<std::uint16_t>();
        primaryKey_ = fileOrder ? packet.primaryKey : std::vector<std::uint16_t>();
        rows_.clear();
        for (const std::vector<Variant>& row : packet.rows) {
            Row stored{nextId_++, {}};
            stored.values.reserve(storedFields_.size());
            for (std::size_t i = 0; i < storedFields_.size(); ++i) {
                const Variant& value = source[i] < row.size() ? row[source[i]] : Variant();
                stored.values.push_back(Field::convert(storedFields_[i]->def_, value, fileName_));
            }
            rows_.push_back(std::move(stored));
        }
        state_ = DataSetState::Browse;
        dataChanged_ = false;
        rebuildView();
        pos_ = 0;
        bof_ = true;
        eof_ = view_.empty();
        rowChanged();
    } catch (...) {
        deactivate();
        throw;
    }
}

void ClientDataSet::deactivate()
{
    state_ = DataSetState::Inactive;
    rows_.clear();
    view_.clear();
    buffer_.clear();
    calculated_.clear();
    pos_ = 0;
    bof_ = true;
    eof_ = true;
    modified_ = false;
    dataChanged_ = false;
    if (defaultFields_)
        dropFields();
}

void ClientDataSet::Close()
{
    if (!Active())
        return;
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        state_ = DataSetState::Browse;
        buffer_.clear();
        modified_ = false;
    }
    if (!fileName_.empty() && (dataChanged_ || !fileExists(fileName_)))
        SaveToFile(fileName_);
    deactivate();
    notifyDetails();
}

Field& ClientDataSet::FieldByName(std::string_view name)
{
    if (Field* field = FindField(name))
        return *field;
    notFound(name, fileName_);
}

Field* ClientDataSet::FindField(std::string_view name)
{
    const auto found = std::find_if(fields_.begin(), fields_.end(),
                                    [&](const Field* f) { return equalsIgnoringAsciiCase(f->FieldName(), name); });
    return found == fields_.end() ? nullptr : *found;
}

void ClientDataSet::First()
{
    checkActive();
    checkBrowseMode();
    pos_ = 0;
    bof_ = true;
    eof_ = view_.empty();
    rowChanged();
}

void ClientDataSet::Next()
{
    checkActive();
    checkBrowseMode();
    if (eof_)
        return;
    bof_ = false;
    if (pos_ + 1 < view_.size()) {
        ++pos_;
        rowChanged();
    } else {
        eof_ = true;
    }
}

void ClientDataSet::Prior()
{
    checkActive();
    checkBrowseMode();
    if (bof_)
        return;
    eof_ = false;
    if (pos_ > 0) {
        --pos_;
        rowChanged();
    } else {
        bof_ = true;
    }
}

void ClientDataSet::Last()
{
    checkActive();
    checkBrowseMode();
    pos_ = view_.empty() ? 0 : view_.size() - 1;
    bof_ = view_.empty();
    eof_ = true;
    rowChanged();
}

int ClientDataSet::RecNo() const
{
    return view_.empty() ? 0 : static_cast<int>(pos_ + 1);
}

Bookmark ClientDataSet::GetBookmark() const
{
    if (state_ == DataSetState::Insert || view_.empty())
        return {};
    return {rows_[view_[pos_]].id};
}

void ClientDataSet::GotoBookmark(Bookmark bookmark)
{
    checkActive();
    checkBrowseMode();
    const auto found =
        std::find_if(view_.begin(), view_.end(), [&](std::size_t row) { return rows_[row].id == bookmark.row; });
    if (found == view_.end())
        throw DataSetError("Záznam nebyl nalezen");
    pos_ = static_cast<std::size_t>(found - view_.begin());
    bof_ = false;
    eof_ = false;
    rowChanged();
}

void ClientDataSet::Insert()
{
    checkActive();
    checkBrowseMode();
    beginInsert(view_.empty() ? rows_.size() : view_[pos_]);
}

void ClientDataSet::Append()
{
    checkActive();
    checkBrowseMode();
    beginInsert(rows_.size());
}

void ClientDataSet::beginInsert(std::size_t position)
{
    std::vector<Variant> values(storedFields_.size());
    if (linked()) {
        for (const auto& [slot, masterField] : linkFields())
            values[slot] = Field::convert(storedFields_[slot]->def_, masterField->Value(), fileName_);
    }
    buffer_ = std::move(values);
    insertAt_ = position;
    state_ = DataSetState::Insert;
    modified_ = false;
    calculated_.assign(static_cast<std::size_t>(calculatedCount_), Variant());
    notifyDetails();
}

void ClientDataSet::Edit()
{
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    if (view_.empty()) {
        Insert();
        return;
    }
    buffer_ = rows_[view_[pos_]].values;
    state_ = DataSetState::Edit;
    modified_ = false;
}

void ClientDataSet::Post()
{
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        notEditing();
    std::uint64_t id = 0;
    if (state_ == DataSetState::Edit) {
        Row& row = rows_[view_[pos_]];
        row.values = std::move(buffer_);
        id = row.id;
    } else {
        id = nextId_++;
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(insertAt_), Row{id, std::move(buffer_)});
    }
    buffer_.clear();
    state_ = DataSetState::Browse;
    modified_ = false;
    dataChanged_ = true;
    const std::size_t fallback = pos_;
    rebuildView();
    locate(id, fallback);
    rowChanged();
}

void ClientDataSet::Cancel()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    state_ = DataSetState::Browse;
    buffer_.clear();
    modified_ = false;
    rowChanged();
}

void ClientDataSet::Delete()
{
    checkActive();
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (view_.empty())
        throw DataSetError("Operaci nelze provést s prázdnou datovou sadou");
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(view_[pos_]));
    state_ = DataSetState::Browse;
    buffer_.clear();
    modified_ = false;
    dataChanged_ = true;
    rebuildView();
    pos_ = view_.empty() ? 0 : std::min(pos_, view_.size() - 1);
    bof_ = view_.empty();
    eof_ = view_.empty();
    rowChanged();
}

void ClientDataSet::SaveToFile()
{
    SaveToFile(fileName_);
}

void ClientDataSet::SaveToFile(const std::string& path)
{
    checkActive();
    if (path.empty())
        noFileName();
    checkBrowseMode();
    writePacketFile(path, Data());
    dataChanged_ = false;
}

void ClientDataSet::SetMasterSource(DataSource* source)
{
    if (source == masterSource_)
        return;
    unlinkMaster();
    if (source) {
        source->details_.push_back(this);
        masterSource_ = source;
    }
    if (Active())
        refresh();
}

void ClientDataSet::SetMasterFields(std::string names)
{
    masterFields_ = std::move(names);
    if (Active())
        refresh();
}

void ClientDataSet::SetIndexFieldNames(std::string names)
{
    if (Active())
        storedSlots(names);
    indexFieldNames_ = std::move(names);
    if (Active())
        refresh();
}

void ClientDataSet::unlinkMaster()
{
    if (!masterSource_)
        return;
    std::vector<ClientDataSet*>& details = masterSource_->details_;
    std::erase(details, this);
    masterSource_ = nullptr;
}

std::vector<std::size_t> ClientDataSet::storedSlots(const std::string& names)
{
    std::vector<std::size_t> slots;
    for (const std::string& name : splitNames(names)) {
        const auto found = std::find_if(storedFields_.begin(), storedFields_.end(),
                                        [&](const Field* f) { return equalsIgnoringAsciiCase(f->FieldName(), name); });
        if (found == storedFields_.end())
            notFound(name, fileName_);
        slots.push_back(static_cast<std::size_t>(found - storedFields_.begin()));
    }
    return slots;
}

bool ClientDataSet::linked() const
{
    return masterSource_ && masterSource_->DataSet() && masterSource_->DataSet()->Active()
        && !splitNames(masterFields_).empty();
}

std::vector<std::pair<std::size_t, Field*>> ClientDataSet::linkFields()
{
    ClientDataSet& master = *masterSource_->DataSet();
    const std::vector<std::string> names = splitNames(masterFields_);
    const std::vector<std::size_t> slots = storedSlots(indexFieldNames_);
    if (names.size() > slots.size())
        throw DataSetError("Index datové sady nemá pole pro všechna vazební pole");
    std::vector<std::pair<std::size_t, Field*>> link;
    for (std::size_t i = 0; i < names.size(); ++i)
        link.emplace_back(slots[i], &master.FieldByName(names[i]));
    return link;
}

void ClientDataSet::rebuildView()
{
    const std::vector<std::size_t> order = storedSlots(indexFieldNames_);
    std::vector<std::pair<std::size_t, Variant>> key;
    // A master value that a detail's field cannot hold matches no row.
    bool matchesNone = false;
    if (linked()) {
        for (const auto& [slot, masterField] : linkFields()) {
            try {
                key.emplace_back(slot, Field::convert(storedFields_[slot]->def_, masterField->Value(), fileName_));
            } catch (const DataSetError&) {
                matchesNone = true;
            }
        }
    }
    view_.clear();
    for (std::size_t i = 0; i < rows_.size() && !matchesNone; ++i) {
        const std::vector<Variant>& values = rows_[i].values;
        if (std::all_of(key.begin(), key.end(),
                        [&](const auto& k) { return compareValues(values[k.first], k.second) == 0; }))
            view_.push_back(i);
    }
    if (!order.empty()) {
        std::stable_sort(view_.begin(), view_.end(), [&](std::size_t a, std::size_t b) {
            for (std::size_t slot : order) {
                if (const int c = compareValues(rows_[a].values[slot], rows_[b].values[slot]); c != 0)
                    return c < 0;
            }
            return false;
        });
    }
}

void ClientDataSet::locate(std::uint64_t id, std::size_t fallback)
{
    const auto found = std::find_if(view_.begin(), view_.end(), [&](std::size_t row) { return rows_[row].id == id; });
    if (found != view_.end())
        pos_ = static_cast<std::size_t>(found - view_.begin());
    else
        pos_ = view_.empty() ? 0 : std::min(fallback, view_.size() - 1);
    bof_ = view_.empty();
    eof_ = view_.empty();
}

void ClientDataSet::refresh()
{
    checkBrowseMode();
    rebuildView();
    pos_ = 0;
    bof_ = true;
    eof_ = view_.empty();
    rowChanged();
}

void ClientDataSet::rowChanged()
{
    calculate();
    notifyDetails();
}

void ClientDataSet::calculate()
{
    calculated_.assign(static_cast<std::size_t>(calculatedCount_), Variant());
    if (calculatedCount_ == 0 || !onCalcFields_ || view_.empty())
        return;
    struct RestoreState {
        ClientDataSet& dataSet;
        DataSetState state;
        ~RestoreState() { dataSet.state_ = state; }
    } restore{*this, state_};
    state_ = DataSetState::CalcFields;
    onCalcFields_(*this);
}

void ClientDataSet::notifyDetails()
{
    const std::vector<DataSource*> sources = sources_;
    for (const DataSource* source : sources) {
        const std::vector<ClientDataSet*> details = source->details_;
        for (ClientDataSet* detail : details)
            if (detail->Active())
                detail->refresh();
    }
}

Variant ClientDataSet::fieldValue(const Field& field) const
{
    checkActive();
    const auto slot = static_cast<std::size_t>(field.slot_);
    if (field.calculated_)
        return calculated_[slot];
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return buffer_[slot];
    if (view_.empty())
        return {};
    return rows_[view_[pos_]].values[slot];
}

void ClientDataSet::setFieldValue(const Field& field, const Variant& value)
{
    checkActive();
    const auto slot = static_cast<std::size_t>(field.slot_);
    if (field.calculated_) {
        if (state_ == DataSetState::Browse)
            notEditing();
        calculated_[slot] = Field::convert(field.def_, value, fileName_);
        return;
    }
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        notEditing();
    buffer_[slot] = Field::convert(field.def_, value, fileName_);
    modified_ = true;
}

} // namespace platform
