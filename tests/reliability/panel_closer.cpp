// A Qt generic plugin that closes the real panel through its close button once the event loop
// runs, so that a memory checker sees a whole start and close of the unmodified program. Loaded
// with QT_PLUGIN_PATH=<its folder> QT_QPA_GENERIC_PLUGINS=panelcloser.
#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kRetryMs = 50;
constexpr int kGiveUpMs = 60000;  // valgrind is slow, but a panel that never shows is a failure

class Closer : public QObject {
public:
    Closer() {
        QTimer::singleShot(0, this, [this] { TryClose(); });
        QTimer::singleShot(kGiveUpMs, this, [] { QCoreApplication::exit(3); });
    }

private:
    // Clicks the shown panel's close button as a user would: a press and a release inside it.
    void TryClose() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* close = window->findChild<QAbstractButton*>(QStringLiteral("btn_close"));
            if (window->isVisible() && close != nullptr) {
                const QPointF centre(close->width() / 2.0, close->height() / 2.0);
                const QPointF global = close->mapToGlobal(centre.toPoint());
                QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(close, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(close, &release);
                return;
            }
        }
        QTimer::singleShot(kRetryMs, this, [this] { TryClose(); });
    }
};

}  // namespace

class PanelCloserPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "panel_closer.json")

public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare(QLatin1String("panelcloser"), Qt::CaseInsensitive) == 0 ? new Closer
                                                                                   : nullptr;
    }
};

#include "panel_closer.moc"
