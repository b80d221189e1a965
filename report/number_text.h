#pragma once

#include <string>

namespace report {

// The shortest decimal that reads back to the same value (std::to_chars):
// 0.1f gives "0.1", not the double nearest to it.
void AppendShortest(std::string& out, float value);
void AppendShortest(std::string& out, double value);
void AppendInteger(std::string& out, long long value);

}  // namespace report
