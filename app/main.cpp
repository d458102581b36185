#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Typeshelf"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Typeshelf v2.2"));
    window.resize(734, 512);
    window.show();
    return app.exec();
}
