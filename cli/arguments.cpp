/*
 * Splits a command line by a table of option rules and turns option values into checked numbers.
 * The constructor does all the splitting in one pass and throws at the first mistake, so an
 * Arguments object that exists has passed every rule. Values stay text until a command hands them
 * to ParseInteger or ParseSeconds.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cli/command.h"
#include "report/number_text.h"

namespace cli {

namespace {

// The result points into the caller's table, and is null for an unknown name.
const OptionRule* Find(std::span<const OptionRule> options, std::string_view name)
{
    const auto it = std::find_if(options.begin(), options.end(), [&](const OptionRule& o) { return o.name == name; });
    return it == options.end() ? nullptr : &*it;
}

bool LooksLikeOption(const std::string& arg)
{
    // A lone "-" and an empty argument are positionals, while "-5" counts as an option.
    return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

Arguments::Arguments(std::span<const std::string> args, std::span<const OptionRule> options)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !LooksLikeOption(arg)) {
            positionals_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only long options are split at the first '='; "-n=3" is looked up whole. With npos,
        // substr keeps the entire argument.
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const OptionRule* rule = Find(options, name);
        if (!rule)
            throw UsageError("unknown option " + name);
        if (Has(rule->name))
            throw UsageError(name + " is given twice");
        // The name is a view of the rule's text, so that text must outlive this object.
        Given given{rule->name, std::nullopt};
        if (rule->takesValue) {
            // "--start=" gives an empty value. Without '=', the next argument is taken even if it
            // begins with '-', so "--start -5" yields "-5".
            if (equals != std::string::npos)
                given.value = arg.substr(equals + 1);
            else if (i + 1 < args.size())
                given.value = args[++i];
            else
                throw UsageError(name + " needs a value");
        } else if (equals != std::string::npos) {
            throw UsageError(name + " takes no value");
        }
        given_.push_back(std::move(given));
    }
}

bool Arguments::Has(std::string_view name) const
{
    return std::any_of(given_.begin(), given_.end(), [&](const Given& g) { return g.name == name; });
}

// Empty both for an option not given and for one that takes no value; Has tells them apart.
std::optional<std::string> Arguments::Value(std::string_view name) const
{
    for (const Given& g : given_) {
        if (g.name == name)
            return g.value;
    }
    return std::nullopt;
}

std::int64_t ParseInteger(std::string_view option, const std::string& text, std::int64_t low, std::int64_t high)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12x" leaves stop short of
    // end. A number too large for 64 bits sets error. Both bounds are inclusive.
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
        throw UsageError(std::string(option) + " wants a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

double ParseSeconds(std::string_view option, const std::string& text, bool allowZero, double high)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", hence the finite check before the range is tested.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        throw UsageError(std::string(option) + " wants a number of seconds, not \"" + text + "\"");
    if (value < 0.0 || (value == 0.0 && !allowZero) || value > high) {
        std::string range = allowZero ? "from 0 to " : "above 0 and at most ";
        report::AppendShortest(range, high);
        throw UsageError(std::string(option) + " wants seconds " + range + ", not " + text);
    }
    return value;
}

bool AsksForHelp(std::span<const std::string> args)
{
    for (const std::string& arg : args) {
        if (arg == "--")
            return false;
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

}  // namespace cli
