#pragma once
// Senales: how two workstation processes of one run wait for each other — each step one marks is an empty
// file in a folder both know, carrying an optional text (a result). Waiting keeps the event loop running,
// so the open list screens refresh meanwhile as they would on an idle workstation.

#include <QString>

class Senales
{
public:
    explicit Senales(QString carpeta) : m_carpeta(std::move(carpeta)) {}

    void marca(const QString& paso, const QString& texto = {}) const;
    // Waits up to `segundos` for `paso` and returns its text; `llego` (when given) says whether it came.
    QString espera(const QString& paso, bool* llego = nullptr, int segundos = 120) const;

private:
    QString m_carpeta;
};
