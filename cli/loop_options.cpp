#include "cli/loop_options.h"

#include "audio/sound_file.h"
#include "cli/signal_options.h"

namespace cli {

std::vector<OptionRule> LoopOptionsAnd(std::initializer_list<OptionRule> extra)
{
    std::vector<OptionRule> options = SelectionOptionsAnd({{"-n", true},
                                                           {"--order", true},
                                                           {"--source", false},
                                                           {"--seconds", true},
                                                           {"--mute", true},
                                                           {"--solo", true}});
    options.insert(options.end(), extra.begin(), extra.end());
    return options;
}

LoopRequest ParseLoop(const Arguments& args)
{
    LoopRequest loop;
    loop.stretch = ParseSelection(args);
    loop.stretch.switches = ParseSwitches(args);
    loop.source = args.Has("--source");
    loop.n = loop.source && !args.Has("-n") ? 0 : ParseN(args);
    loop.order = ParseOrder(args);
    loop.secondsText = args.Value("--seconds");
    loop.seconds = loop.secondsText ? ParseSeconds("--seconds", *loop.secondsText, false, MaxLoopSeconds) :
                                      audio::DefaultLoopSeconds;
    loop.file = InputFile(args);
    return loop;
}

analysis::SampleBlock LoopBlock(const Stretch& stretch, const LoopRequest& loop)
{
    analysis::SampleBlock block = stretch.parts->source;
    if (!loop.source)
        stretch.parts->sweep.Rebuilt(loop.order, loop.n, block);
    return block;
}

std::string LoopText(const LoopRequest& loop)
{
    return loop.source ?
               std::string("the source") :
               "the rebuild from N = " + std::to_string(loop.n) + " by " + std::string(analysis::OrderKey(loop.order));
}

}  // namespace cli
