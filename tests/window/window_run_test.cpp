#include <QtTest>
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "window_run_test.moc"
