/*
 * Paints one SVG picture, chosen by index from the widget's image list, and registers how screen
 * readers see the widget. Renderers are built lazily, one per picture name, from the referee icon
 * resources. Those resources are initialised on first use. A picture that fails to load is
 * remembered as null and painted as nothing. paintEvent renders the picture into a pixmap keyed by
 * name, widget size and device pixel ratio, reuses it through QPixmapCache, and centres it at its
 * own aspect ratio. InstallAccessibleGlyphs adds a factory that gives a TGlyph widget a Graphic
 * accessible interface.
 */
#include "referee/TGlyph.h"

#include <map>
#include <memory>

#include <QAccessibleWidget>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

// Outside any namespace: the resource initialiser is declared where Q_INIT_RESOURCE stands.
static void LoadRefereeResources() {
  // A function-local static is initialised once, so Q_INIT_RESOURCE runs only on the first call,
  // however many renderers are created.
  static const bool loaded = [] {
    Q_INIT_RESOURCE(referee_icons);
    return true;
  }();
  (void)loaded;
}

namespace {

QSvgRenderer* Renderer(const QString& name) {
  // One renderer per picture for the whole run; null for a picture that does not load.
  static std::map<QString, std::unique_ptr<QSvgRenderer>> renderers;
  auto it = renderers.find(name);
  if (it == renderers.end()) {
    LoadRefereeResources();
    auto renderer =
        std::make_unique<QSvgRenderer>(QStringLiteral(":/referee/icons/%1.svg").arg(name));
    // An invalid renderer is stored as null, so a name that failed is looked up in the map and
    // never loaded again.
    if (!renderer->isValid()) renderer.reset();
    it = renderers.emplace(name, std::move(renderer)).first;
  }
  return it->second.get();
}

QAccessibleInterface* GlyphFactory(const QString& className, QObject* object) {
  // Only objects whose class name is TGlyph and that are widgets get an interface; returning null
  // leaves every other class to the other factories.
  if (className == QLatin1String("TGlyph") && object && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
  }
  return nullptr;
}

}  // namespace

TGlyph::TGlyph(QWidget* parent, QStringList images) : QWidget(parent), FImages(std::move(images)) {
  // Mouse events pass through the glyph to the widget beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TGlyph::SetImageIndex(int index) {
  // Setting the same index again schedules no repaint.
  if (index == FImageIndex) return;
  FImageIndex = index;
  update();
}

QString TGlyph::ImageName() const {
  // An index of -1, or one at or past the list size, gives an empty name, and paintEvent then
  // draws nothing.
  return FImageIndex >= 0 && FImageIndex < FImages.size() ? FImages[FImageIndex] : QString();
}

void TGlyph::paintEvent(QPaintEvent*) {
  const QString name = ImageName();
  if (name.isEmpty()) return;
  // The picture is drawn from its SVG once per size and kept: the screen repaints often.
  const qreal ratio = devicePixelRatioF();
  // The device pixel ratio is part of the key, so the same picture at the same size gets a
  // separate pixmap on a screen with another ratio; a pixmap evicted from the cache is simply
  // rendered again.
  const QString key = QStringLiteral("referee-glyph/%1/%2x%3@%4")
                          .arg(name).arg(width()).arg(height()).arg(ratio);
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    QSvgRenderer* renderer = Renderer(name);
    if (!renderer) return;
    pixmap = QPixmap((QSizeF(size()) * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter render(&pixmap);
    render.setRenderHint(QPainter::Antialiasing);
    // The picture is scaled to fit inside the widget at its own proportions and centred, e.g. a
    // 100x50 picture in a 40x40 widget becomes 40x20, drawn 10 pixels from the top.
    QSizeF picture = renderer->defaultSize();
    picture.scale(size(), Qt::KeepAspectRatio);
    renderer->render(&render, QRectF((width() - picture.width()) / 2,
                                     (height() - picture.height()) / 2, picture.width(),
                                     picture.height()));
    render.end();
    QPixmapCache::insert(key, pixmap);
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, pixmap);
}

void InstallAccessibleGlyphs() {
  // The flag makes later calls return before installing the factory a second time.
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(GlyphFactory);
}
