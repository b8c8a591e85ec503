#include "ShaderUtilities.h"

#include <GL/glew.h>

#include "Diagnostics.h"

namespace {

GLuint compileShader(GLenum stage, const char* source) {
    // A compile error shows up again as a link error, which is where it is reported.
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

unsigned int compileProgram(const char* vertexSource, const char* fragmentSource) {
    return compileProgram(nullptr, vertexSource, fragmentSource);
}

unsigned int compileProgram(const char* geometrySource, const char* vertexSource,
                            const char* fragmentSource) {
    GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint geometryShader = geometrySource ? compileShader(GL_GEOMETRY_SHADER, geometrySource) : 0;
    GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentSource);

    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    if (geometryShader)
        glAttachShader(program, geometryShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);

    // The program keeps what it linked; the shader objects go once the program no longer needs them.
    glDeleteShader(vertexShader);
    if (geometryShader)
        glDeleteShader(geometryShader);
    glDeleteShader(fragmentShader);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[257];  // 256 characters and the terminator
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        printMessage("Failed to link program:\n%s\n", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}
