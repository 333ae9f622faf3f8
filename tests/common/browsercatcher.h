#pragma once
// Stands in for the web browser: takes the pages the program opens instead of a
// real browser, so tests can read them.
#include <QList>
#include <QObject>
#include <QUrl>

class BrowserCatcher : public QObject
{
    Q_OBJECT
public:
    // Becomes the handler of http and https links for the whole process.
    void install();
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};
