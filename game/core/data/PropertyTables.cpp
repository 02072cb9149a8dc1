/*
 * Holds the column layouts of a few property tables as compact text and declares them on a data
 * reader. Both declaring functions share one helper and differ only in whether a table that
 * already has columns is left alone. The table names can also be listed by group, which lets the
 * properties manager clear these layouts when a hook brings its own.
 */
#include "game/core/data/PropertyTables.h"

#include "game/core/data/XmlDataReader.h"

namespace kelvo {

namespace {

    // One table: its name and its columns in order, separated by commas; every
    // column reads as the empty text where a row leaves it out.
    struct TableLayout {
        PropertyTables m_Group;
        char const* m_Name;
        char const* m_Columns;
    };

    // A group without an entry here gets no tables from the declaring functions and an empty list
    // of names.
    TableLayout const kLayouts[] = {
        { PropertyTables::Animals, "animal",
            "id,type,behavior,move,rotate,think,logo_image,scale,min_z,max_z,min_y,max_y" },
        { PropertyTables::Birds, "bird", "image,miny,maxy,deltay,score,sound" },
        { PropertyTables::LightningClouds, "lightning_cloud", "image,miny,maxy,score" },
        { PropertyTables::Sun, "sun",
            "intensity,acc,back_acc,scaling,back_scaling,scaling_time,back_scaling_time,alpha,back_alpha,alpha_time,"
            "back_alpha_time" },
    };

}

namespace {

    void DeclareLayouts(PropertyTables group, CXmlDataReader& reader, bool keepDeclared)
    {
        for (TableLayout const& layout : kLayouts) {
            if (layout.m_Group != group)
                continue;
            // DefineTable comes first in the condition, so it is called for the table in either
            // mode. With keepDeclared set, a table that has columns is skipped whole, not
            // completed.
            if (!reader.DefineTable(layout.m_Name).m_Columns.empty() && keepDeclared)
                continue;
            std::string const columns = layout.m_Columns;
            size_t start = 0;
            // For "image,miny" the pieces are 0 to 5 and 6 to 10; start then becomes 11, past the
            // size of 10, and the loop ends. Because the test is "<=", a trailing comma would
            // declare one more column with an empty name.
            while (start <= columns.size()) {
                size_t end = columns.find(',', start);
                if (end == std::string::npos)
                    end = columns.size();
                reader.DefineColumn(layout.m_Name, columns.substr(start, end - start), "");
                start = end + 1;
            }
        }
    }

}

void DeclareBuiltInTables(PropertyTables group, CXmlDataReader& reader)
{
    DeclareLayouts(group, reader, false);
}

void DeclareBuiltInTablesOnce(PropertyTables group, CXmlDataReader& reader)
{
    DeclareLayouts(group, reader, true);
}

std::vector<std::string> BuiltInTableNames(PropertyTables group)
{
    std::vector<std::string> names;
    for (TableLayout const& layout : kLayouts) {
        if (layout.m_Group == group)
            names.push_back(layout.m_Name);
    }
    return names;
}

}
