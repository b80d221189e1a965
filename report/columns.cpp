/*
 * Turns a cell, which is a tagged integer, float, double or nothing, into a double or into text.
 * The text goes through AppendCell, which appends the member its kind names, so a float keeps a
 * float's shortest digits instead of those of the double it widens to.
 */
#include "report/columns.h"

#include <cmath>
#include <limits>

#include "report/number_text.h"

namespace report {

double Cell::Value() const
{
    switch (kind) {
    case Kind::Integer:
        return static_cast<double>(integer);
    case Kind::Single:
        return single;
    case Kind::Double:
        return real;
    case Kind::Empty:
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Reached only when kind holds a value outside the enumeration.
    return 0.0;
}

Cell FiniteCell(double value)
{
    return std::isfinite(value) ? DoubleCell(value) : EmptyCell();
}

Cell CountCell(const std::optional<int>& count)
{
    return count ? IntegerCell(*count) : EmptyCell();
}

void AppendCell(std::string& out, const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Kind::Integer:
        AppendInteger(out, cell.integer);
        break;
    case Cell::Kind::Single:
        AppendShortest(out, cell.single);
        break;
    case Cell::Kind::Double:
        AppendShortest(out, cell.real);
        break;
    case Cell::Kind::Empty:
        break;
    }
}

std::string CellText(const Cell& cell)
{
    std::string out;
    AppendCell(out, cell);
    return out;
}

std::string CellText(const Cell& cell, std::string_view decimalSeparator)
{
    // With "," as separator "1.5" becomes "1,5", while "12", "inf" and an empty cell's text hold
    // no point and come back unchanged.
    std::string text = CellText(cell);
    // The shortest form has at most one point, and only a number's.
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

}  // namespace report
