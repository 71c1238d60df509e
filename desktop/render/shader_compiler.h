// The driver's shader compiler between bursts of program building.
#pragma once

namespace wp {

// Lets the driver free what its GLSL compiler keeps for the next compile (Mesa: the built-in
// functions, several megabytes); a later compile builds it again. Call after a burst of
// glLinkProgram, with the context current. Does nothing where the context lacks the call.
void releaseShaderCompiler();

} // namespace wp
