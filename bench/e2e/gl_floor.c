// gl_floor: the least an OpenGL program pays on this machine's stack for an empty
// window. It opens its window and context the way the editor does (GLFW, a hidden
// window scaled to the monitor, shown, then the default context made current with swap
// interval 1), compiles one textured-triangle shader pair in GLSL 130 with the vertex
// layout of ImGui's OpenGL 3 renderer, and draws one light textured quad over a light
// clear, with that renderer's blend and scissor state. It then idles in glfwWaitEvents
// and draws again only when the window is resized or exposed. The end-to-end benchmark
// measures it like an editor: the time to its first frame and its peak RSS.
//
// gl_floor [WIDTH HEIGHT]   (default 1100 760, the editor's window in points)
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GLFW/glfw3.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static const char* vertex_source =
    "#version 130\n"
    "uniform mat4 ProjMtx;\n"
    "in vec2 Position;\n"
    "in vec2 UV;\n"
    "in vec4 Color;\n"
    "out vec2 Frag_UV;\n"
    "out vec4 Frag_Color;\n"
    "void main() {\n"
    "  Frag_UV = UV;\n"
    "  Frag_Color = Color;\n"
    "  gl_Position = ProjMtx * vec4(Position.xy, 0, 1);\n"
    "}\n";

static const char* fragment_source =
    "#version 130\n"
    "uniform sampler2D Texture;\n"
    "in vec2 Frag_UV;\n"
    "in vec4 Frag_Color;\n"
    "out vec4 Out_Color;\n"
    "void main() {\n"
    "  Out_Color = Frag_Color * texture(Texture, Frag_UV.st);\n"
    "}\n";

// ImGui's vertex: position and texture coordinate as floats, colour as four bytes.
typedef struct {
  float x, y, u, v;
  uint32_t rgba;
} Vertex;

typedef struct {
  GLuint program, vao, vbo, ebo, texture;
  GLint proj_location, texture_location;
  int dirty;
} Floor;

static GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, NULL);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(shader, sizeof log, NULL, log);
    fprintf(stderr, "gl_floor: shader does not compile: %s\n", log);
    exit(1);
  }
  return shader;
}

static void make_objects(Floor* f) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_source);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source);
  f->program = glCreateProgram();
  glAttachShader(f->program, vs);
  glAttachShader(f->program, fs);
  glLinkProgram(f->program);
  GLint ok = 0;
  glGetProgramiv(f->program, GL_LINK_STATUS, &ok);
  if (!ok) {
    fprintf(stderr, "gl_floor: program does not link\n");
    exit(1);
  }
  glDetachShader(f->program, vs);
  glDetachShader(f->program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  f->proj_location = glGetUniformLocation(f->program, "ProjMtx");
  f->texture_location = glGetUniformLocation(f->program, "Texture");

  // A small opaque white texture: the quad's colour comes from its vertices, as a
  // panel's does from the white texel of ImGui's font atlas.
  enum { TEXTURE_SIDE = 64 };
  static uint32_t pixels[TEXTURE_SIDE * TEXTURE_SIDE];
  for (int i = 0; i < TEXTURE_SIDE * TEXTURE_SIDE; ++i) pixels[i] = 0xffffffffu;
  glGenTextures(1, &f->texture);
  glBindTexture(GL_TEXTURE_2D, f->texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TEXTURE_SIDE, TEXTURE_SIDE, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);

  glGenVertexArrays(1, &f->vao);
  glGenBuffers(1, &f->vbo);
  glGenBuffers(1, &f->ebo);
  glBindVertexArray(f->vao);
  glBindBuffer(GL_ARRAY_BUFFER, f->vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, f->ebo);
  GLint position = glGetAttribLocation(f->program, "Position");
  GLint uv = glGetAttribLocation(f->program, "UV");
  GLint color = glGetAttribLocation(f->program, "Color");
  glEnableVertexAttribArray((GLuint)position);
  glEnableVertexAttribArray((GLuint)uv);
  glEnableVertexAttribArray((GLuint)color);
  glVertexAttribPointer((GLuint)position, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, x));
  glVertexAttribPointer((GLuint)uv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, u));
  glVertexAttribPointer((GLuint)color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        (void*)offsetof(Vertex, rgba));
}

static void draw(Floor* f, GLFWwindow* window) {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window, &w, &h);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, w, h);

  // Pixels to clip space, top left at the origin, as ImGui's renderer projects.
  const float L = 0, R = (float)w, T = 0, B = (float)h;
  const float projection[16] = {
      2 / (R - L), 0, 0, 0, 0, 2 / (T - B), 0, 0, 0, 0, -1, 0, (R + L) / (L - R), (T + B) / (B - T), 0, 1,
  };
  glUseProgram(f->program);
  glUniform1i(f->texture_location, 0);
  glUniformMatrix4fv(f->proj_location, 1, GL_FALSE, projection);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, f->texture);

  // One panel inset from the edges, a shade lighter than the clear colour.
  const float x0 = w * 0.05f, y0 = h * 0.05f, x1 = w * 0.95f, y1 = h * 0.95f;
  const uint32_t panel = 0xfffafafau;  // bytes R, G, B, A in memory (little endian)
  const Vertex vertices[4] = {
      {x0, y0, 0, 0, panel}, {x1, y0, 1, 0, panel}, {x1, y1, 1, 1, panel}, {x0, y1, 0, 1, panel}};
  const unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
  glBindVertexArray(f->vao);
  glBindBuffer(GL_ARRAY_BUFFER, f->vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, f->ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, NULL);
  glfwSwapBuffers(window);
}

static void on_refresh(GLFWwindow* window) { ((Floor*)glfwGetWindowUserPointer(window))->dirty = 1; }
static void on_size(GLFWwindow* window, int w, int h) {
  (void)w;
  (void)h;
  on_refresh(window);
}

int main(int argc, char** argv) {
  int width = argc > 2 ? atoi(argv[1]) : 1100, height = argc > 2 ? atoi(argv[2]) : 760;
  if (!glfwInit()) {
    fprintf(stderr, "gl_floor: GLFW does not start\n");
    return 1;
  }
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHintString(GLFW_X11_CLASS_NAME, "gl_floor");
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "gl_floor");
  GLFWwindow* window = glfwCreateWindow(width, height, "gl floor", NULL, NULL);
  if (!window) {
    fprintf(stderr, "gl_floor: no OpenGL window\n");
    glfwTerminate();
    return 1;
  }
  Floor f = {0};
  f.dirty = 1;
  glfwSetWindowUserPointer(window, &f);
  glfwSetWindowRefreshCallback(window, on_refresh);
  glfwSetFramebufferSizeCallback(window, on_size);
  glfwShowWindow(window);
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  make_objects(&f);
  while (!glfwWindowShouldClose(window)) {
    if (f.dirty) {
      f.dirty = 0;
      draw(&f, window);
    }
    glfwWaitEvents();
  }
  glfwTerminate();
  return 0;
}
