/*
 * Makes workbooks on disk in two separate steps. A workbook is first written cell by cell with
 * libxlsxwriter and closed, which produces the file; single parts of that zip archive can then be
 * read, edited and replaced through libzip. The steps share nothing but the path, and both report
 * failure as false.
 */
#include "xlsx_fixture.h"

#include <QFile>
#include <xlsxwriter.h>
#include <zip.h>

bool WriteXlsx(const QString &path, const QList<SheetSpec> &sheets)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    for (const SheetSpec &spec : sheets) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, spec.name.toUtf8().constData());
        for (int r = 0; r < spec.rows.size(); ++r) {
            const QVariantList &row = spec.rows.at(r);
            for (int c = 0; c < row.size(); ++c) {
                const QVariant &v = row.at(c);
                switch (v.typeId()) {
                case QMetaType::QString:
                    worksheet_write_string(sheet, r, c, v.toString().toUtf8().constData(), nullptr);
                    break;
                case QMetaType::QDate: {
                    const QDate d = v.toDate();
                    lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                    // The cell stores a plain serial number; the date format is what marks it as a
                    // date for a reader.
                    worksheet_write_datetime(sheet, r, c, &dt, dateFormat);
                    break;
                }
                case QMetaType::Bool:
                    worksheet_write_boolean(sheet, r, c, v.toBool(), nullptr);
                    break;
                case QMetaType::Double:
                case QMetaType::Int:
                case QMetaType::LongLong:
                    worksheet_write_number(sheet, r, c, v.toDouble(), nullptr);
                    break;
                // An invalid QVariant ends up here, so no cell is written for it.
                default:
                    break;
                }
            }
        }
    }
    // Closing writes the file and frees the book with its sheets and formats, so none of those
    // pointers may be used afterwards.
    return workbook_close(book) == LXW_NO_ERROR;
}

bool PatchXlsxPart(const QString &path, const QString &part, const std::function<QByteArray(QByteArray)> &edit)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!zip)
        return false;
    const QByteArray name = part.toUtf8();
    zip_stat_t st;
    zip_file_t *f = zip_stat(zip, name.constData(), 0, &st) == 0 ? zip_fopen(zip, name.constData(), 0) : nullptr;
    if (!f) {
        zip_discard(zip);
        return false;
    }
    QByteArray text(qsizetype(st.size), '\0');
    zip_fread(f, text.data(), st.size);
    zip_fclose(f);
    // The source must live until zip_close writes the archive.
    const QByteArray edited = edit(text);
    // The final 0 leaves ownership of the buffer with edited; libzip does not free it.
    zip_source_t *source = zip_source_buffer(zip, edited.constData(), zip_uint64_t(edited.size()), 0);
    if (!source || zip_file_add(zip, name.constData(), source, ZIP_FL_OVERWRITE) < 0) {
        // The archive takes over the source only when the add succeeds, so after a failure it is
        // freed here.
        zip_source_free(source);
        zip_discard(zip);
        return false;
    }
    return zip_close(zip) == 0;
}
