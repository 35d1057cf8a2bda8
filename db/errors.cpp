/*
 * Fills the error record and keeps description as UTF-8 for what().
 */
#include "db/errors.h"

AppError::AppError(qint32 number, const QString &description, const QString &source)
{
    m_info.Number = number;
    m_info.Description = description;
    m_info.Source = source;
    m_what = description.toStdString();
}
