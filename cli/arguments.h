#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct OptionRule {
    std::string_view name;  // "--start", "-n"
    bool takesValue;
};

// A subcommand's arguments split into options and positionals. Options are
// "--name value", "--name=value" or "-n value"; "--" ends them. Throws
// UsageError for an unknown or repeated option and a missing value.
class Arguments {
public:
    Arguments(std::span<const std::string> args, std::span<const OptionRule> options);

    bool Has(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;
    const std::vector<std::string>& Positionals() const { return positionals_; }

private:
    struct Given {
        std::string_view name;
        std::optional<std::string> value;
    };
    std::vector<Given> given_;
    std::vector<std::string> positionals_;
};

// Whole-string numbers; a UsageError naming the option otherwise.
std::int64_t ParseInteger(std::string_view option, const std::string& text, std::int64_t low, std::int64_t high);
double ParseSeconds(std::string_view option, const std::string& text, bool allowZero, double high);

// True when the arguments ask for help (-h or --help before any "--").
bool AsksForHelp(std::span<const std::string> args);

}  // namespace cli
