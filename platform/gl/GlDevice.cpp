/*
 * Draws lit triangles, a textured ground and a flat colour strip through fixed-function OpenGL,
 * and can first probe whether the display supports that. Qt calls initializeGL, which resolves the
 * GL functions, sets the default states and hands over to onInit; each frame then passes through
 * paintGL to onPaint, which uses the drawing methods. These share one GL state, so what one call
 * sets holds for the next until it is changed. The two scene buffers and the texture are made on
 * first upload and freed before their context ends.
 */
#include "platform/gl/GlDevice.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

namespace platform::gl {

namespace {

// Bytes from one vertex to the next: 12 position + 12 normal + 4 colour = 28; 12 + 12 + 8 texture
// pair = 32; 16 for x, y, z, rhw + 4 colour = 20.
constexpr int kStrideScene = 28, kStrideGround = 32, kStrideLegend = 20;
constexpr int kColorOffset = 24;

// Shared by the probe and the view, so the probe's answer is about the same kind of context that
// the view asks for.
QSurfaceFormat ViewerFormat() {
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setSwapInterval(1);
    return format;
}

// Splits the word into red, green, blue, alpha from 0 to 1: 0x80FF0000 gives 1, 0, 0 and 128/255,
// about 0.5.
void ColorOf(std::uint32_t argb, float out[4]) {
    out[0] = ((argb >> 16) & 0xFF) / 255.0f;
    out[1] = ((argb >> 8) & 0xFF) / 255.0f;
    out[2] = (argb & 0xFF) / 255.0f;
    out[3] = ((argb >> 24) & 0xFF) / 255.0f;
}

// While a buffer is bound, GL reads its pointer arguments as byte offsets into that buffer; this
// makes such an offset.
const void* At(long bytes) { return reinterpret_cast<const void*>(static_cast<std::intptr_t>(bytes)); }

}  // namespace

GlInfo ProbeGl() {
    // The static keeps the first answer for the whole run, so the application object must exist
    // before the first call.
    static GlInfo info = [] {
        GlInfo result{false, "none"};
        const QString platform = QGuiApplication::platformName();
        if (platform == "offscreen" || platform == "minimal") return result;
        QOpenGLContext context;
        context.setFormat(ViewerFormat());
        if (!context.create()) return result;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface)) return result;
        // glGetString may return null, from which no std::string may be built.
        auto glText = [&context](GLenum name) {
            const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(name));
            return std::string(text ? text : "unknown");
        };
        result.version = glText(GL_VERSION);
        result.renderer = glText(GL_RENDERER);
        const QSurfaceFormat got = context.format();
        // A 2.1 context has no profile at all, so the test rules out core instead of asking for
        // compatibility. 2.1 and 3.0 pass, 1.4 does not; version and renderer stay filled in
        // either way.
        const bool compat = got.profile() != QSurfaceFormat::CoreProfile;
        result.ok =
            compat && (got.majorVersion() > 2 || (got.majorVersion() == 2 && got.minorVersion() >= 1));
        context.doneCurrent();
        return result;
    }();
    return info;
}

GlView::GlView(QWidget* parent) : QOpenGLWidget(parent) {
    setFormat(ViewerFormat());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

GlView::~GlView() {
    // This still runs onRelease, so whatever that callback uses has to outlive the view.
    ReleaseObjects();
    // The base class destroys the context after this destructor: its end
    // must no longer reach this view, which is no GlView by then.
    disconnect(m_watch);
}

void GlView::ReleaseObjects() {
    // Before the first initializeGL the GL functions are unresolved and there is nothing to free.
    if (!m_ready || !context()) return;
    makeCurrent();
    if (onRelease) onRelease();
    FreeObjects();
    doneCurrent();
}

// Needs the context current. The names return to 0, so a second run deletes nothing, HasTexture
// turns false and the next upload makes new objects.
void GlView::FreeObjects() {
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_ibo) glDeleteBuffers(1, &m_ibo);
    if (m_texture) glDeleteTextures(1, &m_texture);
    m_vbo = m_ibo = m_texture = 0;
}

void GlView::initializeGL() {
    // Has to come before any other GL call of this class, since it looks up the functions for the
    // current context.
    initializeOpenGLFunctions();
    m_ready = true;
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m_version = text ? text : "unknown";
    // The objects go with the context: when Qt drops it (the widget moves
    // to another window), they are freed first.
    if (m_watched != context()) {
        // Each new context gets one connection and the old one is dropped, so a context's end
        // frees the objects once.
        m_watched = context();
        disconnect(m_watch);
        m_watch = connect(m_watched, &QOpenGLContext::aboutToBeDestroyed, this, [this] {
            makeCurrent();
            if (onRelease) onRelease();
            FreeObjects();
            doneCurrent();
        });
    }
    // Set before onInit, so the callback starts from the viewer's states and may change them.
    SetDefaults();
    if (onInit) onInit();
}

// Restores no states itself: a frame starts with those the previous drawing left, and onPaint sets
// what it depends on.
void GlView::paintGL() {
    if (onPaint) onPaint();
}

void GlView::SetDefaults() {
    // 2D painting may leave a program, buffers and generic arrays behind.
    glUseProgram(0);
    for (int i = 0; i < 8; ++i) glDisableVertexAttribArray(i);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_BLEND);
    // Only prepared here, as are the culled side above and the tracked material below; SetBlend,
    // SetCull and SetColorVertex merely switch them on and off.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DITHER);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    const float white[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    // Keeps highlights out of the texture product: they are added after texturing, so a dark
    // texture does not swallow them.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void GlView::Clear(std::uint32_t argb) {
    float c[4];
    ColorOf(argb, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(1.0);
    glClearStencil(0);
    // glClear obeys the depth mask; with writing off, the old depths would stay and hide parts of
    // the new frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlView::SetProjection(const float* m) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m);
    // Modelview stays the selected matrix, as after the other methods that switch it.
    glMatrixMode(GL_MODELVIEW);
}

// GL transforms a light's position by the modelview matrix in force when it is set. The view must
// therefore be loaded before the lights and the world multiplied on after them, or the lights
// would turn with the model. GL promises eight lights, so a larger count depends on the driver.
void GlView::SetViewLightsWorld(const float* view, const Light* lights, int count, const float* world) {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
    // The lights add no ambient part of their own; it comes from the white ambient light of
    // SetDefaults.
    const float black[4] = {0, 0, 0, 1};
    for (int i = 0; i < count; ++i) {
        const GLenum id = GL_LIGHT0 + i;
        const Light& l = lights[i];
        glLightfv(id, GL_POSITION, l.position);
        glLightfv(id, GL_AMBIENT, black);
        glLightfv(id, GL_DIFFUSE, l.diffuse);
        glLightfv(id, GL_SPECULAR, l.specular);
        // A positional light fades as 1 / (linear factor x distance): factor 0.5 at distance 4
        // gives half strength. A directional one keeps full strength.
        glLightf(id, GL_CONSTANT_ATTENUATION, l.directional ? 1.0f : 0.0f);
        glLightf(id, GL_LINEAR_ATTENUATION, l.directional ? 0.0f : l.linearAttenuation);
        glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
        glEnable(id);
    }
    glMultMatrixf(world);
}

// While SetColorVertex is on, the ambient and diffuse values follow the vertex colours in place of
// those given here.
void GlView::SetMaterial(const Material& m) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m.emissive);
    // GL rejects an exponent outside 0 to 128 and keeps the former one, so a power of 200 becomes
    // 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(128.0f, std::max(0.0f, m.power)));
}

// Front faces are clockwise and the back is culled, so switching culling on drops the
// counter-clockwise triangles.
void GlView::SetCull(Cull cull) {
    if (cull == Cull::None)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void GlView::SetColorVertex(bool on) {
    if (on)
        glEnable(GL_COLOR_MATERIAL);
    else
        glDisable(GL_COLOR_MATERIAL);
}

void GlView::SetBlend(bool on) {
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void GlView::SetWireFrame(bool on) { glPolygonMode(GL_FRONT_AND_BACK, on ? GL_LINE : GL_FILL); }

// Replaces the whole contents under the same buffer names, so earlier batch positions no longer
// apply. The data is copied, and the caller may free its arrays afterwards.
void GlView::UploadScene(const void* vertices, long vertexCount, const void* indices, long indexCount) {
    if (!m_vbo) glGenBuffers(1, &m_vbo);
    if (!m_ibo) glGenBuffers(1, &m_ibo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, vertexCount * kStrideScene, vertexCount ? vertices : nullptr,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexCount * 2, indexCount ? indices : nullptr, GL_STATIC_DRAW);
    // Unbound again because DrawTextured and DrawScreenStrip pass memory addresses, which GL would
    // take for offsets into a bound buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GlView::DrawBatch(long firstVtx, long numVtx, long firstIdx, long numIdx) {
    if (!m_vbo || numIdx <= 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    // The batch's first vertex is the base of its relative indices.
    const long base = firstVtx * kStrideScene;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // With firstVtx 10 the base is 280: positions start at byte 280, normals at 292, colours at
    // 304. Index 0 of the batch thus means vertex 10, and 16-bit indices suffice for a scene above
    // 65536 vertices as long as each batch stays within that.
    glVertexPointer(3, GL_FLOAT, kStrideScene, At(base));
    glNormalPointer(GL_FLOAT, kStrideScene, At(base + 12));
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kStrideScene, At(base + kColorOffset));
    // The range is that of the relative indices, 0 to 3 for four vertices; firstIdx counts indices
    // of two bytes, so 6 starts at byte 12.
    glDrawRangeElements(GL_TRIANGLES, 0, numVtx > 0 ? numVtx - 1 : 0, numIdx, GL_UNSIGNED_SHORT,
                        At(firstIdx * 2));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

bool GlView::LoadTexture(const QImage& image) {
    if (image.isNull()) return false;
    // Gives the byte order red, green, blue, alpha on any processor, and rows of whole 4-byte
    // pixels that fit GL's default row alignment.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (!m_texture) glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Must precede the upload, which then builds the smaller levels; without them the mipmap
    // filter would leave the texture incomplete. The image's top row lands at texture coordinate
    // 0.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.constBits());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Reading the error also clears it, so ErrorText will not report it again.
    return glGetError() == GL_NO_ERROR;
}

// Reads vertices and indices straight from the caller's memory during the call, with no buffer
// bound. Indices count as unsigned: -1 would mean vertex 65535.
void GlView::DrawTextured(const void* vertices, int vertexCount, const std::int16_t* indices,
                          int indexCount) {
    if (!m_texture || indexCount <= 0) return;
    const auto* bytes = static_cast<const char*>(vertices);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, kStrideGround, bytes);
    glNormalPointer(GL_FLOAT, kStrideGround, bytes + 12);
    glTexCoordPointer(2, GL_FLOAT, kStrideGround, bytes + 24);
    glDrawRangeElements(GL_TRIANGLES, 0, vertexCount - 1, indexCount, GL_UNSIGNED_SHORT, indices);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Texturing is on for this draw alone, so scene batches keep their plain colours.
    glDisable(GL_TEXTURE_2D);
}

void GlView::DrawScreenStrip(const void* vertices, int vertexCount) {
    const auto* bytes = static_cast<const char*>(vertices);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one widget pixel with y downward; z outside -1 to 1 is clipped away.
    glOrtho(0, width(), height(), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, kStrideLegend, bytes);
    // Skips the rhw value at byte 12, which this projection does not need.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kStrideLegend, bytes + 16);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, vertexCount);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Depth test and lighting come back on whatever they were before. Culling stays off and
    // polygons stay filled, so later drawing that wants otherwise calls SetCull and SetWireFrame
    // again.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Calls paintGL directly, without waiting for Qt's next repaint; not for use inside a callback,
// since the context is no longer current afterwards.
void GlView::DrawNow() {
    makeCurrent();
    paintGL();
    glFinish();
    doneCurrent();
}

// grabFramebuffer renders the frame itself, so onPaint runs during this call.
QImage GlView::Picture() { return isValid() ? grabFramebuffer() : QImage(); }

// Takes the recorded error away by reading it, so a repeated call may return "". Other codes
// appear in decimal: GL_STACK_OVERFLOW, 0x0503, reads "GL error 1283".
std::string GlView::ErrorText() {
    const GLenum error = glGetError();
    switch (error) {
        case GL_NO_ERROR:
            return "";
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "GL error " + std::to_string(error);
    }
}

}  // namespace platform::gl
