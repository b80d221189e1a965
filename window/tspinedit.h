#pragma once

#include <QString>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QToolButton;

// An edit field with two arrow buttons whose value is read from its text on
// demand. Unlike QSpinBox it never rewrites what the user typed, except when
// stepping or when an out-of-range integer is left behind.
class TSpinEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(int Value READ Value WRITE SetValue)

public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return minValue_; }
    void SetMinValue(int value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);
    int Increment() const { return increment_; }
    void SetIncrement(int increment);

    // Parses the text each time; reading never changes it.
    int Value() const;
    void SetValue(int value);

    QString Text() const;
    void SetText(const QString& text);

    QLineEdit* Editor() const { return editor_; }
    QToolButton* UpButton() const { return upButton_; }
    QToolButton* DownButton() const { return downButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool HandleKey(const QKeyEvent& key);
    void Step(int direction);
    void ApplyRange();

    QLineEdit* editor_;
    QToolButton* upButton_;
    QToolButton* downButton_;
    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
};
