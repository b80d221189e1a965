// A cell's text for a spreadsheet of another locale: the decimal point as the
// locale writes it, nothing else changed, so the number reads back exactly.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "report/columns.h"

namespace {

TEST(CellText, TakesTheLocalesDecimalSeparator)
{
    struct Case {
        report::Cell cell;
        const char* point;
        const char* comma;
    };
    for (const Case c : {
             Case{report::IntegerCell(-320), "-320", "-320"},
             Case{report::SingleCell(0.1f), "0.1", "0,1"},
             Case{report::DoubleCell(-12345.678), "-12345.678", "-12345,678"},
             Case{report::DoubleCell(1.5e-7), "1.5e-07", "1,5e-07"},
             Case{report::DoubleCell(1e21), "1e+21", "1e+21"},
             Case{report::SingleCell(std::numeric_limits<float>::infinity()), "inf", "inf"},
             Case{report::EmptyCell(), "", ""},
         }) {
        EXPECT_EQ(report::CellText(c.cell), c.point);
        EXPECT_EQ(report::CellText(c.cell, "."), c.point);
        EXPECT_EQ(report::CellText(c.cell, ","), c.comma);
    }
    // A separator of more than one byte (Arabic's, say) goes in whole.
    EXPECT_EQ(report::CellText(report::DoubleCell(2.5), "\u066b"), "2\u066b5");
}

}  // namespace
