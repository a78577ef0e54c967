#include "referee/TGlyph.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QSvgRenderer>

// Outside any namespace: the resource initialiser is declared where Q_INIT_RESOURCE stands.
static void LoadRefereeResources() {
  static const bool loaded = [] {
    Q_INIT_RESOURCE(referee_icons);
    return true;
  }();
  (void)loaded;
}

namespace {

QSvgRenderer* Renderer(const QString& name) {
  // One renderer per picture for the whole run: the screen repaints often.
  static QHash<QString, QSvgRenderer*> renderers;
  auto it = renderers.find(name);
  if (it == renderers.end()) {
    LoadRefereeResources();
    auto* renderer = new QSvgRenderer(QStringLiteral(":/referee/icons/%1.svg").arg(name));
    it = renderers.insert(name, renderer->isValid() ? renderer : nullptr);
    if (!renderer->isValid()) delete renderer;
  }
  return it.value();
}

QAccessibleInterface* GlyphFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TGlyph") && object && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
  }
  return nullptr;
}

}  // namespace

TGlyph::TGlyph(QWidget* parent, QStringList images) : QWidget(parent), FImages(std::move(images)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TGlyph::SetImageIndex(int index) {
  if (index == FImageIndex) return;
  FImageIndex = index;
  update();
}

QString TGlyph::ImageName() const {
  return FImageIndex >= 0 && FImageIndex < FImages.size() ? FImages[FImageIndex] : QString();
}

void TGlyph::paintEvent(QPaintEvent*) {
  const QString name = ImageName();
  if (name.isEmpty()) return;
  QSvgRenderer* renderer = Renderer(name);
  if (!renderer) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QSizeF picture = renderer->defaultSize();
  picture.scale(size(), Qt::KeepAspectRatio);
  const QRectF target((width() - picture.width()) / 2, (height() - picture.height()) / 2,
                      picture.width(), picture.height());
  renderer->render(&painter, target);
}

void InstallAccessibleGlyphs() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(GlyphFactory);
}
