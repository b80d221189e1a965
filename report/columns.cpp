#include "report/columns.h"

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
    }
    return 0.0;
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
    }
}

std::string CellText(const Cell& cell)
{
    std::string out;
    AppendCell(out, cell);
    return out;
}

}  // namespace report
