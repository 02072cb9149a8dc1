#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kelvo {
class CXmlDataReader;
class CXmlDataWriter;
}

// The save framework. The running game is saved as one data table: each saved
// object writes one row of its element with one attribute per field, and owners
// save what they own. Loading goes the other way: each object reads its own row
// by index.

namespace kelvo::save {

// The interface of every saved object.
class CSaveObject {
public:
    virtual ~CSaveObject() = default;
    // Writes the object's row (and its members' rows) through g_Writer and
    // returns the index of its own row among the rows of its element.
    virtual int32_t Save() { return -1; }
    // Reads the object's row of that index from g_Reader.
    virtual void Load(int32_t row) { }
    virtual int32_t GetTypeId() const { return -1; }
};

// The one reader and the one writer of the save system; null until the first
// type is registered.
extern CXmlDataReader* g_Reader;
extern CXmlDataWriter* g_Writer;

using Creator = CSaveObject* (*)();
using ReaderDeclaration = void (*)(CXmlDataReader& reader);
using WriterDeclaration = void (*)(CXmlDataWriter& writer);

// Registers a saved type: the first call creates g_Reader and g_Writer; the type
// id enters the factory with its creator (null: the owner creates the object and
// loads it in place); the declarations then declare the type's table and element.
// A second registration of an id keeps the first creator but declares again.
// Called explicitly at program start, one call per type.
void RegisterType(int32_t typeId, Creator creator, ReaderDeclaration declareReader, WriterDeclaration declareWriter);

// Declares a saved row: the writer's element or the reader's table with the
// columns in order, every column reading as the empty text where a row lacks it.
void DeclareColumns(CXmlDataWriter& writer, char const* element, char const* const* columns, size_t count);
void DeclareColumns(CXmlDataReader& reader, char const* table, char const* const* columns, size_t count);
template <typename Schema, size_t N>
void DeclareColumns(Schema& schema, char const* name, char const* const (&columns)[N])
{
    DeclareColumns(schema, name, columns, N);
}

// The reference text of a member object: its type id, a blank, the row index its
// Save returns (it is saved now), a blank.
void FormatObjectReference(std::string& text, CSaveObject& object);

// Reads a reference text. When it holds exactly two numbers, creates an object of
// the first number's type, stores it in object and loads it from the row of the
// second number; otherwise leaves object unchanged. Throws CDataError for a type
// that cannot be created (a damaged save), so the save is refused.
void LoadObjectReference(std::string const& text, std::unique_ptr<CSaveObject>& object);

}
