/*
 * Draws what the engine holds as Qt Quick scene graph nodes and tells the engine what it needs to
 * know: configuration, size and who can see the window. Property setters copy the engine's
 * configuration, change it and hand it to apply; window, application and system events go through
 * refreshVisibility. Both end in afterEngineChange, which signals a start or stop of the motion,
 * runs or stops the frame timer and asks for a repaint. updatePaintNode then reads the engine,
 * making textures anew only when the engine has rebuilt and otherwise just moving the existing
 * nodes. Callers must note whether the motion ran before they touch the engine, since
 * afterEngineChange compares against that.
 */
#include "kit-ui/Backdrop/TanuGroundBackground.h"

#include "kit-ui/Backdrop/TanuMotionConditions.h"
#include "kit-ui/Glass/TanuGlass.h"
#include "kit/Design/TanuRetinaGradientFactory.h"
#include "platform/bundle/Bundle.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QRunnable>
#include <QSGClipNode>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGTransformNode>

#include <cstring>

namespace tanu::kit::ui {
namespace {

// Side in pixels of the base and lobe textures alike. They hold only smooth gradients, so linear
// filtering can stretch them to the item's size, and a resize needs no new texture.
constexpr int textureSide = 256;

// Set on a window once its renderer is known: true when it draws in software.
constexpr const char* softwareRendererProperty = "tanuSoftwareRenderer";
// Set before the question is queued, so several backdrops in one window ask only once between
// them.
constexpr const char* rendererAskedProperty = "tanuSoftwareRendererAsked";

// On the render thread, with the window's OpenGL context current: whether
// that context is a software rasteriser (Mesa's llvmpipe, softpipe, swrast).
bool currentContextIsSoftware()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // No OpenGL context is current when the window draws through another graphics API; that does
    // not count as software here.
    if (!context)
        return false;
    const auto* name = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    // glGetString gives null when it fails, and strstr must not be handed that.
    if (!name)
        return false;
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(name, software))
            return true;
    return false;
}

std::optional<std::string> mainBundleIdentifier()
{
    return platform::Bundle::main().infoString("CFBundleIdentifier");
}

// The base gradient in unit canvas space; stretched over the item it is the
// axial gradient between the canvas type's unit start and end points.
QImage baseImage(const TanuBackdropEngine& engine)
{
    QImage image(textureSide, textureSide, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const auto& spec = engine.baseCanvas();
    // Unit points scale with the texture: a start at (0.5, 0) lands on pixel (128, 0). The item's
    // own proportions come in later, when the texture is stretched.
    QLinearGradient gradient(spec.startPoint.x * textureSide, spec.startPoint.y * textureSide,
                             spec.endPoint.x * textureSide, spec.endPoint.y * textureSide);
    for (const auto& stop : engine.baseStops())
        gradient.setColorAt(stop.location, TanuGlass::toQColor(stop.color));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// One lobe's glow: full weight at the centre, transparent at the edge of the
// inscribed ellipse (a circle here, stretched to the layer's size).
QImage lobeImage(const TanuBackdropEngine::LobeLayer& layer)
{
    QImage image(textureSide, textureSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels and the painter blends over them, so without this
    // fill, leftovers would show through the glow's transparent parts.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Beyond the radius of 128 the gradient goes on with its last stop, so the corners of the
    // square take the edge colour.
    QRadialGradient gradient(textureSide / 2.0, textureSide / 2.0, textureSide / 2.0);
    const auto& locations = TanuRetinaGradientFactory::radialLocations();
    // Pairs colour i with location i and ends at the shorter list.
    for (size_t i = 0; i < layer.colors.size() && i < locations.size(); ++i)
        gradient.setColorAt(locations[i], TanuGlass::toQColor(layer.colors[i]));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Clips to the item: the glows end at its edges.
struct BackdropNode : QSGClipNode {
    // A rectangular clip lets the renderer use a cheap scissor test where the item is not rotated,
    // instead of a stencil pass.
    BackdropNode() { setIsRectangular(true); }
    QSGImageNode* base = nullptr;
    // The three vectors run in parallel: index i in each belongs to lobe i of the engine. They
    // only borrow the nodes; the node tree owns them and deletes them with this one.
    std::vector<QSGTransformNode*> transforms;
    std::vector<QSGOpacityNode*> opacities;
    std::vector<QSGImageNode*> glows;
};

} // namespace

// The engine takes its time from clock_, which is declared before it and so is built first.
// Milliseconds become seconds here: 1500 gives 1.5.
TanuGroundBackground::TanuGroundBackground(QQuickItem* parent)
    : QQuickItem(parent), engine_({}, mainBundleIdentifier(), [this] { return clock_.elapsed() / 1000.0; })
{
    clock_.start();
    // Integer division: 1000 / 15 gives 66 ms, a touch more than 15 frames a second.
    frames_.setInterval(1000 / TanuBackdropEngine::motionFramesPerSecond);
    connect(&frames_, &QTimer::timeout, this, [this] { update(); });
    // Without this flag Qt Quick would never call updatePaintNode.
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // The lambda runs at once and its result goes through apply, so the first reduce-motion value
    // takes the same path as later ones.
    apply([this] {
        auto config = engine_.configuration();
        config.reduceMotion = TanuMotionConditions::shared().reduceMotion();
        return config;
    }());
    // One signal covers all the system conditions: reduced motion belongs to the configuration,
    // the sleeping screen and low power to the visibility, so both are refreshed.
    conditions_ = connect(&TanuMotionConditions::shared(), &TanuMotionConditions::changed, this, [this] {
        auto config = engine_.configuration();
        config.reduceMotion = TanuMotionConditions::shared().reduceMotion();
        apply(config);
        refreshVisibility();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &TanuGroundBackground::refreshVisibility);
    // Made with a parent already in a window: no scene change will follow.
    if (QQuickWindow* w = window())
        watchWindow(w);
}

TanuGroundBackground::~TanuGroundBackground()
{
    // The shared conditions outlive this item. Cutting the connection here keeps the lambda from
    // running once the engine is gone; QObject's own clean-up would come only after the members
    // are destroyed.
    disconnect(conditions_);
    if (window_)
        window_->removeEventFilter(this);
}

QString TanuGroundBackground::palette() const
{
    return palette_;
}

// An unknown name warns and leaves both the stored string and the engine as they were.
void TanuGroundBackground::setPalette(const QString& palette)
{
    const auto value = productPaletteFromRawValue(palette.toStdString());
    if (!value) {
        qWarning("TanuGroundBackground: unknown palette \"%s\"", qUtf8Printable(palette));
        return;
    }
    // Stored before apply, because the signal apply emits makes bindings read palette() straight
    // away.
    palette_ = palette;
    auto config = engine_.configuration();
    config.palette = *value;
    apply(config);
}

// Gives the value that was set, so "automatic" stays "automatic"; resolvedAtmosphere() tells what
// it became.
QString TanuGroundBackground::atmosphere() const
{
    return QString::fromUtf8(rawValue(engine_.configuration().atmosphere));
}

void TanuGroundBackground::setAtmosphere(const QString& atmosphere)
{
    const auto value = backgroundAtmosphereFromRawValue(atmosphere.toStdString());
    if (!value) {
        qWarning("TanuGroundBackground: unknown atmosphere \"%s\"", qUtf8Printable(atmosphere));
        return;
    }
    auto config = engine_.configuration();
    config.atmosphere = *value;
    apply(config);
}

QString TanuGroundBackground::motion() const
{
    return QString::fromUtf8(rawValue(engine_.configuration().motion));
}

void TanuGroundBackground::setMotion(const QString& motion)
{
    const auto value = backgroundMotionFromRawValue(motion.toStdString());
    if (!value) {
        qWarning("TanuGroundBackground: unknown motion \"%s\"", qUtf8Printable(motion));
        return;
    }
    auto config = engine_.configuration();
    config.motion = *value;
    apply(config);
}

void TanuGroundBackground::setIntensity(double intensity)
{
    auto config = engine_.configuration();
    config.intensity = intensity;
    apply(config);
}

void TanuGroundBackground::setShowGrain(bool showGrain)
{
    auto config = engine_.configuration();
    config.showGrain = showGrain;
    apply(config);
}

QSizeF TanuGroundBackground::focalShift() const
{
    return {engine_.configuration().focalShiftWidth, engine_.configuration().focalShiftHeight};
}

// Both halves travel in one configuration, so the engine sees a single change.
void TanuGroundBackground::setFocalShift(const QSizeF& shift)
{
    auto config = engine_.configuration();
    config.focalShiftWidth = shift.width();
    config.focalShiftHeight = shift.height();
    apply(config);
}

// Not part of the engine's configuration, so it signals by itself and takes effect through
// refreshVisibility, which folds it into the software flag.
void TanuGroundBackground::setMotionInSoftware(bool moves)
{
    if (moves == motionInSoftware_)
        return;
    motionInSoftware_ = moves;
    emit configurationChanged();
    refreshVisibility();
}

QString TanuGroundBackground::resolvedAtmosphere() const
{
    return QString::fromUtf8(rawValue(engine_.resolvedAtmosphere()));
}

// The one way a configuration reaches the engine. State is noted before the update and compared
// with what the engine holds afterwards, so setting an equal value emits no configurationChanged.
void TanuGroundBackground::apply(TanuBackdropEngine::Configuration config)
{
    const bool wasRunning = engine_.isAnimating();
    const int layouts = engine_.layoutCount();
    const auto before = engine_.configuration();
    engine_.update(config);
    if (!(engine_.configuration() == before))
        emit configurationChanged();
    // The layoutCount property has motionRunningChanged as its notify signal, so a new layout
    // emits it even if the motion neither started nor stopped.
    if (layouts != engine_.layoutCount())
        emit motionRunningChanged();
    afterEngineChange(wasRunning);
}

void TanuGroundBackground::afterEngineChange(bool wasRunning)
{
    if (wasRunning != engine_.isAnimating())
        emit motionRunningChanged();
    // Started only when idle: start() on a running QTimer begins its interval again, and a burst
    // of window events would keep pushing the next frame back.
    if (engine_.isAnimating() && !frames_.isActive())
        frames_.start();
    else if (!engine_.isAnimating())
        frames_.stop();
    // Asked for even when nothing moves, since a still backdrop must also show a new palette or
    // size.
    update();
}

// Settles softwareRenderer_ from the quickest source that knows: the scene graph backend, then the
// answer already kept on the window, and only then a job on the render thread. Until that job
// answers, the window counts as hardware-drawn and the lobes may move.
void TanuGroundBackground::noteRenderer()
{
    if (!window_)
        return;
    if (QQuickWindow::sceneGraphBackend() == QLatin1String("software") ||
        (window_->rendererInterface() &&
         window_->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)) {
        softwareRenderer_ = true;
        return;
    }
    const QVariant known = window_->property(softwareRendererProperty);
    if (known.isValid()) {
        softwareRenderer_ = known.toBool();
        return;
    }
    softwareRenderer_ = false;
    if (window_->property(rendererAskedProperty).toBool())
        return;
    // Asked once per window, on its render thread while a frame is drawn;
    // the answer comes back as the window's property (see eventFilter).
    window_->setProperty(rendererAskedProperty, true);
    // The job captures the window and not this item, which may be destroyed before the job runs.
    QQuickWindow* window = window_;
    window->scheduleRenderJob(
        QRunnable::create([window] {
            const auto* renderer = window->rendererInterface();
            const bool software =
                (renderer && renderer->graphicsApi() == QSGRendererInterface::Software) || currentContextIsSoftware();
            // Properties must be set on the window's own thread, so the answer is queued there;
            // with the window as context, the call is dropped if the window goes first.
            QMetaObject::invokeMethod(
                window, [window, software] { window->setProperty(softwareRendererProperty, software); },
                Qt::QueuedConnection);
        }),
        QQuickWindow::BeforeRenderingStage);
}

// Builds the whole picture afresh instead of patching one flag per event, so it can be called from
// anywhere, in any order and repeatedly. Without a window the defaults stand and inWindow stays
// false.
void TanuGroundBackground::refreshVisibility()
{
    const bool wasRunning = engine_.isAnimating();
    TanuBackdropEngine::Visibility v;
    if (window_) {
        v.inWindow = true;
        const auto visibility = window_->visibility();
        v.windowVisible = window_->isVisible() && visibility != QWindow::Hidden;
        // Both are asked because visibility() names a single state, while windowStates() can hold
        // minimised together with another, such as maximised.
        v.windowMinimized = visibility == QWindow::Minimized || (window_->windowStates() & Qt::WindowMinimized);
        // Linux says nothing about a window covered by others; a window the
        // system does not expose (unmapped, on a hidden workspace) counts as occluded.
        v.windowOccluded = !window_->isExposed();
    }
    v.applicationHidden = QGuiApplication::applicationState() == Qt::ApplicationHidden;
    v.screenAsleep = TanuMotionConditions::shared().screenAsleep();
    v.lowPowerMode = TanuMotionConditions::shared().lowPowerMode();
    // What the engine gets is "software, and not allowed to move": a software window with
    // motionInSoftware set reports false here and may animate.
    v.softwareRenderer = softwareRenderer_ && !motionInSoftware_;
    engine_.setVisibility(v);
    afterEngineChange(wasRunning);
}

// Moves all ties from the old window to the new one; null means the item left its scene. Calling
// it again with the same window does not double the connections, as the old ones are dropped
// first.
void TanuGroundBackground::watchWindow(QQuickWindow* window)
{
    if (window_) {
        window_->removeEventFilter(this);
        disconnect(window_, nullptr, this, nullptr);
    }
    window_ = window;
    if (window_) {
        window_->installEventFilter(this);
        connect(window_, &QWindow::visibilityChanged, this, &TanuGroundBackground::refreshVisibility);
        connect(window_, &QWindow::windowStateChanged, this, &TanuGroundBackground::refreshVisibility);
        connect(window_, &QWindow::activeChanged, this, &TanuGroundBackground::refreshVisibility);
    }
    // Must come before refreshVisibility, which reads the softwareRenderer_ it sets.
    noteRenderer();
    refreshVisibility();
    // Read anew, because refreshVisibility may just have started or stopped the motion and has
    // already signalled that itself.
    const bool wasRunning = engine_.isAnimating();
    engine_.movedToWindow(width(), height());
    afterEngineChange(wasRunning);
    // The window settles its size and state shortly after it appears.
    QPointer<TanuGroundBackground> self(this);
    QTimer::singleShot(50, this, [self] {
        if (!self)
            return;
        const bool running = self->engine_.isAnimating();
        self->engine_.resize(self->width(), self->height());
        self->refreshVisibility();
        self->afterEngineChange(running);
    });
    // Only visibility is read again this time; later sizes arrive through geometryChange.
    QTimer::singleShot(250, this, [self] {
        if (self)
            self->refreshVisibility();
    });
}

bool TanuGroundBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == softwareRendererProperty) {
        // An answer that matches the assumption changes nothing. If hardware was assumed and the
        // answer is software, the signal goes out and refreshVisibility passes the new flag to the
        // engine.
        const bool before = softwareRenderer_;
        noteRenderer();
        if (before != softwareRenderer_) {
            emit motionRunningChanged();
            refreshVisibility();
        }
    }
    // A filter sees the event before the window does. Queuing the call makes the state be read
    // after the window has handled it.
    if (watched == window_ && (event->type() == QEvent::Expose || event->type() == QEvent::Show ||
                               event->type() == QEvent::Hide || event->type() == QEvent::WindowStateChange))
        QMetaObject::invokeMethod(this, &TanuGroundBackground::refreshVisibility, Qt::QueuedConnection);
    return QQuickItem::eventFilter(watched, event);
}

void TanuGroundBackground::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    // data.window is null when the item is taken out of a scene, which makes watchWindow let go of
    // the old window.
    if (change == ItemSceneChange)
        watchWindow(data.window);
}

void TanuGroundBackground::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Lobe positions are in item coordinates, so a mere move of the item needs no layout.
    if (newGeometry.size() == oldGeometry.size())
        return;
    const bool wasRunning = engine_.isAnimating();
    const int layouts = engine_.layoutCount();
    engine_.resize(newGeometry.width(), newGeometry.height());
    if (layouts != engine_.layoutCount())
        emit motionRunningChanged();
    // Also runs when the engine ignored the change: growing from 100 to 100.4 keeps the lobes, but
    // the base and the clip follow the item's bounds and need a frame.
    afterEngineChange(wasRunning);
}

// Samples the animation just as updatePaintNode does, at the time of the call. An index out of
// range gives an empty map.
QVariantMap TanuGroundBackground::lobe(int index) const
{
    const auto& layers = engine_.lobeLayers();
    if (index < 0 || size_t(index) >= layers.size())
        return {};
    const auto& layer = layers[size_t(index)];
    // A lobe without an animation rests at its laid-out centre, unscaled and at full opacity.
    TanuOceanAnimation::Sample s{layer.position, 1, 1, 1};
    if (layer.animation)
        s = layer.animation->sample(engine_.animationTime());
    return {{QStringLiteral("x"), s.position.x},
            {QStringLiteral("y"), s.position.y},
            {QStringLiteral("width"), layer.width},
            {QStringLiteral("height"), layer.height},
            {QStringLiteral("scaleX"), s.scaleX},
            {QStringLiteral("scaleY"), s.scaleY},
            {QStringLiteral("opacity"), s.opacity},
            {QStringLiteral("animating"), bool(layer.animation)},
            {QStringLiteral("peakAlpha"), layer.colors.empty() ? 0.0 : layer.colors.front().a}};
}

// Qt Quick calls this while the GUI thread waits, so the engine can be read without a lock. The
// costly part, nodes and textures, runs only after a rebuild; the part below it runs for each
// update and sets just rectangles, matrices and opacities.
QSGNode* TanuGroundBackground::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<BackdropNode*>(old);
    QQuickWindow* w = window();
    // Returning null tells the scene graph the old node is gone. The next call with a real size
    // gets a null node and builds everything again, even if the rebuild count has not moved.
    if (!w || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    const auto& layers = engine_.lobeLayers();
    if (!node || drawnRebuild_ != engine_.rebuildCount() || node->glows.size() != layers.size()) {
        delete node;
        node = new BackdropNode;
        node->base = w->createImageNode();
        // createTextureFromImage leaves the texture to its caller; this hands it to the node, so
        // each rebuild frees the previous ones.
        node->base->setOwnsTexture(true);
        node->base->setTexture(w->createTextureFromImage(baseImage(engine_)));
        node->base->setFiltering(QSGTexture::Linear);
        node->appendChildNode(node->base);
        for (const auto& layer : layers) {
            auto* transform = new QSGTransformNode;
            auto* opacity = new QSGOpacityNode;
            auto* glow = w->createImageNode();
            glow->setOwnsTexture(true);
            glow->setTexture(w->createTextureFromImage(lobeImage(layer)));
            glow->setFiltering(QSGTexture::Linear);
            // The nesting is transform, opacity, glow. The base was appended first and so lies
            // beneath the lobes, which stack in the engine's order.
            opacity->appendChildNode(glow);
            transform->appendChildNode(opacity);
            node->appendChildNode(transform);
            node->transforms.push_back(transform);
            node->opacities.push_back(opacity);
            node->glows.push_back(glow);
        }
        drawnRebuild_ = engine_.rebuildCount();
    }
    node->setClipRect(boundingRect());
    node->base->setRect(boundingRect());
    // Read once, so that all lobes are sampled at the same moment.
    const double t = engine_.animationTime();
    for (size_t i = 0; i < layers.size(); ++i) {
        const auto& layer = layers[i];
        TanuOceanAnimation::Sample s{layer.position, 1, 1, 1};
        if (layer.animation)
            s = layer.animation->sample(t);
        // Points are scaled first and moved afterwards. A glow 200 wide spans -100 to 100; scaleX
        // 1.1 makes that -110 to 110, and a centre at x 300 puts it from 190 to 410.
        QMatrix4x4 matrix;
        matrix.translate(float(s.position.x), float(s.position.y));
        matrix.scale(float(s.scaleX), float(s.scaleY));
        node->transforms[i]->setMatrix(matrix);
        node->opacities[i]->setOpacity(s.opacity);
        // Centred on the origin, so that the scale stretches the lobe about its own centre.
        node->glows[i]->setRect(QRectF(-layer.width / 2, -layer.height / 2, layer.width, layer.height));
    }
    return node;
}

} // namespace tanu::kit::ui
