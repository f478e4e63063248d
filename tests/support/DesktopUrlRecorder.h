// Catches the URLs of one scheme that a screen hands to the desktop (QDesktopServices::openUrl).
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

// Installed for the lifetime of the object; a URL of the scheme then reaches opened instead of
// another program.
class DesktopUrlRecorder : public QObject
{
    Q_OBJECT
public:
    explicit DesktopUrlRecorder(const QString& scheme)
        : m_scheme(scheme)
    {
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopUrlRecorder() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }

private:
    QString m_scheme;
};
