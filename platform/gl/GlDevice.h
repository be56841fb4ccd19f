// The 3D device: an OpenGL 2.1 compatibility context in a widget, and the
// few fixed-function operations the 3D viewer draws with. Every OpenGL call
// of the program sits in this layer. Matrices are handed over in the
// row-vector convention (row by row), which OpenGL's column-major loading
// turns into the same transform. Front faces are clockwise; vertex colours
// are 32-bit ARGB words, read as BGRA bytes.
//
// The device calls are valid while the view's context is current: inside
// the init, paint and release callbacks.
#pragma once
#include <QImage>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLWidget>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::gl {

// Whether the display can give an OpenGL 2.1 compatibility context, the
// version it offers ("none" where no context can be made) and the renderer
// that draws it. Probed once; the offscreen and minimal platforms, where
// making a context crashes, are answered without trying.
struct GlInfo {
    bool ok = false;
    std::string version;
    std::string renderer;
};
GlInfo ProbeGl();

struct Material {
    float diffuse[4], ambient[4], specular[4], emissive[4];
    float power;
};

struct Light {
    bool directional = true;
    float position[4] = {};  // directional: toward the light, w 0
    float diffuse[4] = {};
    float specular[4] = {};
    float linearAttenuation = 0;
};

enum class Cull { None, CounterClockwise };

class GlView : public QOpenGLWidget, protected QOpenGLFunctions_2_1 {
    Q_OBJECT
public:
    explicit GlView(QWidget* parent = nullptr);
    ~GlView() override;

    std::function<void()> onInit;     // context made (or made again)
    std::function<void()> onPaint;    // draw one frame
    std::function<void()> onRelease;  // context about to go: free the objects

    // The version text of the context ("" before the first init).
    std::string Version() const { return m_version; }
    // Frees the device objects now (makes the context current).
    void ReleaseObjects();

    // Fixed state of the viewer: the given render states, lights set in
    // the frame of the view matrix, white ambient light, local viewer.
    void Clear(std::uint32_t argb);
    void SetProjection(const float* m);
    // The view transform, then the lights placed in its frame, then the
    // world transform multiplied on.
    void SetViewLightsWorld(const float* view, const Light* lights, int count, const float* world);
    void SetMaterial(const Material& m);
    void SetCull(Cull cull);
    void SetColorVertex(bool on);
    void SetBlend(bool on);
    void SetWireFrame(bool on);
    void SetDefaults();  // the viewer's render states, after start and after 2D painting

    // Scene buffers: vertices of 28 bytes (position, normal, ARGB), 16-bit
    // indices relative to a batch's first vertex.
    void UploadScene(const void* vertices, long vertexCount, const void* indices, long indexCount);
    void DrawBatch(long firstVtx, long numVtx, long firstIdx, long numIdx);
    // Ground: vertices of 32 bytes (position, normal, texture pair), drawn
    // with the loaded texture.
    bool LoadTexture(const QImage& image);
    bool HasTexture() const { return m_texture != 0; }
    void DrawTextured(const void* vertices, int vertexCount, const std::int16_t* indices, int indexCount);
    // Screen-space triangle strip of 20-byte vertices (x, y pixels from the
    // top left, z, rhw, ARGB), unlit.
    void DrawScreenStrip(const void* vertices, int vertexCount);
    // Draws one frame now and waits until the device has finished it.
    void DrawNow();
    // One frame drawn now, as a picture at the view's size (null when the
    // view has no context).
    QImage Picture();
    // The last GL error as text ("" when none).
    std::string ErrorText();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void FreeObjects();

    std::string m_version;
    unsigned m_vbo = 0, m_ibo = 0, m_texture = 0;
    bool m_ready = false;
    QOpenGLContext* m_watched = nullptr;  // the context whose end frees the objects
    QMetaObject::Connection m_watch;      // to its end
};

}  // namespace platform::gl
