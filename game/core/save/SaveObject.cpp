/*
 * Keeps the registry of saved types and the texts by which one saved object refers to another.
 * RegisterType sets up the shared reader, writer and factory. FormatObjectReference saves a member
 * and notes its type and row; LoadObjectReference has the factory make that type again and loads
 * the row. Types must therefore be registered before a save or load.
 */
#include "game/core/save/SaveObject.h"

#include <set>
#include <vector>

#include <loki/Factory.h>
#include <loki/Singleton.h>
#include <loki/SmallObj.h>

#include "engine/support/StringHelpers.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"

namespace kelvo::save {

CXmlDataReader* g_Reader = nullptr;
CXmlDataWriter* g_Writer = nullptr;

namespace {

    // Asking for a type the factory cannot make is a damaged save, not a program error.
    template <typename Identifier, class Product>
    struct RefuseUnknownType {
        // An id registered with a null creator ends up here as well, since only ids with a creator
        // enter the factory.
        static Product* OnUnknownType(Identifier typeId)
        {
            throw CDataError(
                Engine::FormatString("The save names an object of type %d, which cannot be created", typeId));
        }
    };

    // The factory's creators live in Loki's small-object heap, so the factory must go
    // before that heap at exit.
    using SaveFactory = Loki::SingletonHolder<Loki::Factory<CSaveObject, int32_t, Loki::NullType, RefuseUnknownType>,
        Loki::CreateUsingNew, Loki::LongevityLifetime::DieAsSmallObjectChild>;

    // The ids registered so far, with or without a creator.
    std::set<int32_t>& RegisteredTypes()
    {
        static std::set<int32_t> types;
        return types;
    }

}

void RegisterType(int32_t typeId, Creator creator, ReaderDeclaration declareReader, WriterDeclaration declareWriter)
{
    static std::unique_ptr<CXmlDataReader> const reader = std::make_unique<CXmlDataReader>();
    static std::unique_ptr<CXmlDataWriter> const writer = std::make_unique<CXmlDataWriter>();
    g_Reader = reader.get();
    g_Writer = writer.get();

    // The insert runs first, so an id is noted even without a creator, and a creator given for it
    // later is ignored.
    if (RegisteredTypes().insert(typeId).second && creator)
        SaveFactory::Instance().Register(typeId, creator);
    if (declareReader)
        declareReader(*g_Reader);
    if (declareWriter)
        declareWriter(*g_Writer);
}

void DeclareColumns(CXmlDataWriter& writer, char const* element, char const* const* columns, size_t count)
{
    writer.DefineElement(element);
    for (size_t i = 0; i < count; ++i)
        writer.DefineAttribute(element, columns[i]);
}

void DeclareColumns(CXmlDataReader& reader, char const* table, char const* const* columns, size_t count)
{
    reader.DefineTable(table);
    for (size_t i = 0; i < count; ++i)
        reader.DefineColumn(table, columns[i], "");
}

void FormatObjectReference(std::string& text, CSaveObject& object)
{
    int32_t const typeId = object.GetTypeId();
    // The row index is known only once Save has written the row. Type 5 in row 12 gives "5 12 ".
    int32_t const row = object.Save();
    text = IntToString(typeId) + ' ' + IntToString(row) + ' ';
}

void LoadObjectReference(std::string const& text, std::unique_ptr<CSaveObject>& object)
{
    std::vector<int32_t> numbers;
    if (ParseIntList(text, numbers) != 2)
        return;
    // For an unknown type CreateObject throws before reset runs, so the old object stays. The new
    // object is owned before Load is called, so an exception from Load does not leak it.
    object.reset(SaveFactory::Instance().CreateObject(numbers[0]));
    object->Load(numbers[1]);
}

}
