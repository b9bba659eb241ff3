#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace sigap {

// TfrmAguardeVista: the borderless "Aguarde..." box shown while a modal
// maintenance window is open or a file is converted. Its percentage bar shows
// only when its tag is 99 and its maximum is above 1.
class TfrmAguardeVista : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTagWithProgress = 99;

    explicit TfrmAguardeVista(QWidget* parent = nullptr);
    ~TfrmAguardeVista() override;

    // The one shown now, or null: cleared when it is destroyed.
    static TfrmAguardeVista* current();

    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setMaximum(int maximum);
    void setPosition(int position);
    void setCaption(const QString& text);
    void setDetail(const QString& text);

    QLabel* captionLabel() const { return caption_; }
    QProgressBar* progressBar() const { return bar_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* caption_;
    QLabel* detail_;
    QProgressBar* bar_;
    int tag_ = 0;
    bool cursorSet_ = false;
};

// TFrmAguarde: "Aguarde..." with "Calculando...", while the trial balance is
// computed or analysed and while the viewer opens a file.
class TFrmAguarde : public QWidget {
    Q_OBJECT
public:
    explicit TFrmAguarde(QWidget* parent = nullptr);
    void setDetail(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* detail_;
    bool cursorSet_ = false;
};

} // namespace sigap
