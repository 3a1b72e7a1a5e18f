#pragma once

// Ctrl+C or a SIGTERM while rendering: the renders stop between two blocks and their temporary files
// are removed, so that no half-written file is left behind, and nothing already there is touched.

namespace nimbet::render
{

void stopOnInterruption();
bool wasInterrupted();

} // namespace nimbet::render
