#pragma once
// The OpenGL entry points the renderer uses, loaded at run time through the loader the
// platform hands over (SDL_GL_GetProcAddress on the desktop, eglGetProcAddress on a phone), so
// the renderer links no GL library and the same code drives a 3.3 core or an ES 3.0 context.
// Every function here exists in both.
#include <GL/glcorearb.h>

namespace engine::gl {

#define GRIMBY_GL_FUNCTIONS(X)                                                                   \
    X(PFNGLGETSTRINGPROC, GetString) X(PFNGLGETERRORPROC, GetError) X(PFNGLVIEWPORTPROC, Viewport)   \
    X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear) X(PFNGLENABLEPROC, Enable)            \
    X(PFNGLDISABLEPROC, Disable) X(PFNGLBLENDFUNCPROC, BlendFunc) X(PFNGLDEPTHFUNCPROC, DepthFunc)    \
    X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLCULLFACEPROC, CullFace) X(PFNGLSCISSORPROC, Scissor)      \
    X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)                    \
    X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)                    \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLDELETESHADERPROC, DeleteShader)            \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLATTACHSHADERPROC, AttachShader)                  \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) X(PFNGLLINKPROGRAMPROC, LinkProgram)          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)          \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLUSEPROGRAMPROC, UseProgram)                      \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) X(PFNGLUNIFORM1IPROC, Uniform1i)              \
    X(PFNGLUNIFORM1FPROC, Uniform1f) X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM3FPROC, Uniform3f) \
    X(PFNGLUNIFORM4FPROC, Uniform4f) X(PFNGLUNIFORM3FVPROC, Uniform3fv) X(PFNGLUNIFORM4FVPROC, Uniform4fv) \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv) X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)      \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)  \
    X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBUFFERDATAPROC, BufferData) \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) X(PFNGLDRAWARRAYSPROC, DrawArrays)          \
    X(PFNGLGENTEXTURESPROC, GenTextures) X(PFNGLBINDTEXTUREPROC, BindTexture)                        \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D) X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                      \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri) X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures) X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)            \
    X(PFNGLPIXELSTOREIPROC, PixelStorei) X(PFNGLREADPIXELSPROC, ReadPixels) X(PFNGLFINISHPROC, Finish) \
    X(PFNGLFLUSHPROC, Flush) X(PFNGLFENCESYNCPROC, FenceSync) X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)     \
    X(PFNGLDELETESYNCPROC, DeleteSync) X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)

struct Api {
#define GRIMBY_GL_MEMBER(type, name) type name = nullptr;
    GRIMBY_GL_FUNCTIONS(GRIMBY_GL_MEMBER)
#undef GRIMBY_GL_MEMBER
    bool es = false;  // an OpenGL ES context: shaders get the "300 es" header

    // Program binaries (core in ES 3.0 and GL 4.1, an extension on a 3.3 context): null where
    // the driver has none, and the renderer then builds every program from its source.
    PFNGLGETPROGRAMBINARYPROC GetProgramBinary = nullptr;
    PFNGLPROGRAMBINARYPROC ProgramBinary = nullptr;
    PFNGLGETINTEGERVPROC GetIntegerv = nullptr;

    using Loader = void* (*)(const char* name);
    // False with the first missing name in *missing.
    bool load(Loader loader, bool isEs, const char** missing);
};

}  // namespace engine::gl
