#pragma once

namespace analysis {

// Builds what every command shares (the cosine and sine table, about 25 ms)
// now, so that a program can pay for it at start-up instead of on the first
// click. Calling it is optional and it may be called more than once.
void Prepare();

}  // namespace analysis
