// One row of a reference list: glyph, title, count with an optional detail, optional trailing text.
#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

class DSText;
class QHBoxLayout;

class DSReferenceRow : public QWidget
{
    Q_OBJECT
public:
    // A symbol in the secondary colour, a symbol in a colour of its own, or a small coloured ring.
    struct Glyph {
        enum class Kind { symbol, tinted, ring };
        Kind kind = Kind::symbol;
        QString symbolName;
        QColor color;

        static Glyph symbol(const QString& name) { return { Kind::symbol, name, {} }; }
        static Glyph tinted(const QString& name, const QColor& color) { return { Kind::tinted, name, color }; }
        static Glyph ring(const QColor& color) { return { Kind::ring, {}, color }; }
    };

    DSReferenceRow(const Glyph& glyph, const QString& title, const QString& count,
        const std::optional<QString>& detail = std::nullopt, const std::optional<QString>& trailing = std::nullopt,
        bool trailingIsAlert = false, QWidget* parent = nullptr);

    // `count`, or `count · detail` when the detail is present and not empty.
    static QString subtitle(const QString& count, const std::optional<QString>& detail);

    void setDetail(const std::optional<QString>& detail);
    void setTrailing(const std::optional<QString>& trailing, bool isAlert);
    void setIncreasedBackgroundProminence(bool increased);

    QString subtitleText() const;
    std::optional<QString> trailingText() const;

private:
    void applyColors();

    QString m_count;
    std::optional<QString> m_detail;
    std::optional<QString> m_trailing;
    bool m_trailingIsAlert;
    bool m_increased = false;
    Glyph m_glyph;
    QWidget* m_glyphView;
    DSText* m_title;
    DSText* m_subtitle;
    DSText* m_trailingLabel;
};
