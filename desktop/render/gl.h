// OpenGL 3.3 core declarations for the desktop front end. The system's libGL exports the core
// entry points, so no loader is needed.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
