#pragma once
// OpenGL 1.x and the GLU utilities (tessellator, matrices) together with the
// device-context bindings.
#include <GL/gl.h>
#include <GL/glu.h>

#include "glx/wgl.h"
