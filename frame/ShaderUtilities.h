// Building GLSL programs through GLEW; glewInit() must have run with a current context.
#ifndef MOXVIEW_SHADER_UTILITIES_H
#define MOXVIEW_SHADER_UTILITIES_H

// Compiles the given stages, attaches them in the order vertex, geometry, fragment and links the
// program. Returns the program id, or 0 after printing the start of the link log when linking fails.
unsigned int compileProgram(const char* vertexSource, const char* fragmentSource);
unsigned int compileProgram(const char* geometrySource, const char* vertexSource, const char* fragmentSource);

#endif
