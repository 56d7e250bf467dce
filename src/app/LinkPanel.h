// A sunken panel with a centred caption that reports clicks: the window's web-site link.
#pragma once

#include <QLabel>

class TLinkPanel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkPanel(QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
