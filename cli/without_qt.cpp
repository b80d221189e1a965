#include "cli/command.h"

// A build of harmonics-cli without Qt: the commands that draw or play are
// listed with the others and say that this build lacks them.
namespace cli {

const RunFunction PlotRun = nullptr;
const RunFunction PlayRun = nullptr;
const RunFunction SpectrogramRun = nullptr;

}  // namespace cli
