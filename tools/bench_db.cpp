// Simulates a laboratory day by day: reagents are consumed at skewed rates (a few every day, most
// a few times a month), reordered when stock runs low, delivered on weekdays in notes per supplier,
// issued first-in first-out in notes per department, and scrapped when they expire. The stock rows
// are what remains of each lot, so they agree with the movements by construction.
// Rows are written through prepared statements on the engine's handle, in one transaction.
#include "tools/bench_db.h"

#include "core/barcodes.h"
#include "db/errors.h"
#include "core/password_digest.h"
#include "db/schema.h"
#include "db/sql_engine.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// xoshiro256** seeded by splitmix64: the same sequence on every platform and library.
class Rng {
public:
    // Seeds the four state words by running splitmix64 four times. The generator would stay at
    // zero forever from an all-zero state; the mixing step is one-to-one and is fed four different
    // inputs, so the four words differ and cannot all be zero, even with seed 0.
    explicit Rng(quint64 seed)
    {
        for (auto &s : m_s) {
            seed += 0x9E3779B97F4A7C15ull;
            quint64 z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }
    quint64 next()
    {
        const quint64 result = rotl(m_s[1] * 5, 7) * 9;
        const quint64 t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result is
    // at least 0 and strictly below 1, which below() relies on to stay under n.
    double real() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Gives 0 to n-1 for a positive n, and 0 for n = 0. It draws once from the generator either
    // way, so adding or removing a call shifts every later draw.
    int below(int n) { return int(real() * n); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); } // inclusive
    bool chance(double p) { return real() < p; }
    // The vector must not be empty: below(0) gives 0 and the index would then point past the end.
    // Lists with nothing to offer hold an empty string instead, as the method lists of some
    // reagent families do.
    template <typename T> const T &pick(const std::vector<T> &v) { return v[std::size_t(below(int(v.size())))]; }
    // Knuth's method with e^-lambda precomputed; lambdas here stay small.
    int poisson(double expMinusLambda)
    {
        // Multiplies uniform draws until the product is no longer above e^-lambda and returns the
        // number of draws less one. With e^-lambda = 0.5 and draws 0.8, 0.7, 0.6 the products are
        // 0.8, 0.56 and 0.336, so the result is 2.
        int k = -1;
        double p = 1.0;
        do {
            ++k;
            p *= real();
        } while (p > expMinusLambda);
        return k;
    }

private:
    // k must lie between 1 and 63, since a shift by 64 is undefined.
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<quint64, 4> m_s{};
};

// A word and its upper-case pinyin initials.
struct Word {
    const char *text;
    const char *code;
};

// ---- the engine's handle ----

[[noreturn]] void engineFailure(sqlite3 *db)
{
    // Code and message are read from the handle, which keeps only those of its latest call. Call
    // this straight after the failing call, with no other use of the handle in between.
    throw DbError(sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

// One prepared INSERT used for many rows: values are streamed in column order with <<, then run()
// writes the row and makes the statement ready for the next. It owns the statement but not the
// connection, so it must be destroyed before the connection closes. Copying is deleted because two
// copies would finalize the same statement.
class Insert {
public:
    Insert(sqlite3 *db, const std::string &sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_st, nullptr) != SQLITE_OK)
            engineFailure(db);
    }
    ~Insert() { sqlite3_finalize(m_st); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    // SQLite numbers parameters from 1, hence the increment before use. A value too many is
    // refused by the bind call and ends in a DbError; a value too few goes unnoticed here and
    // leaves the last columns Null.
    Insert &operator<<(qint64 v) { return check(sqlite3_bind_int64(m_st, ++m_i, v)); }
    // Needed beside the qint64 and double overloads: without it a plain int would convert equally
    // well to both and the call would be ambiguous.
    Insert &operator<<(int v) { return check(sqlite3_bind_int64(m_st, ++m_i, v)); }
    Insert &operator<<(double v) { return check(sqlite3_bind_double(m_st, ++m_i, v)); }
    Insert &operator<<(const std::string &v)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy at once. The strings are often
        // temporaries that are gone before run() steps the statement. An empty string is stored as
        // empty text, not as Null; use textOrNull() where the column should be Null.
        return check(sqlite3_bind_text(m_st, ++m_i, v.data(), int(v.size()), SQLITE_TRANSIENT));
    }
    // The pointer must not be null, as it goes straight into a std::string. Use null() for a
    // missing value.
    Insert &operator<<(const char *v) { return *this << std::string(v); }
    Insert &null() { return check(sqlite3_bind_null(m_st, ++m_i)); }
    // Text or Null when empty.
    Insert &textOrNull(const std::string &v) { return v.empty() ? null() : *this << v; }
    void run()
    {
        // An INSERT returns no rows, so anything but SQLITE_DONE is a failure, such as a broken
        // constraint.
        if (sqlite3_step(m_st) != SQLITE_DONE)
            engineFailure(m_db);
        sqlite3_reset(m_st);
        // A reset alone keeps the old bindings. Clearing them prevents a value of this row from
        // turning up in the next one, and the position counter has to go back to 0 with them.
        sqlite3_clear_bindings(m_st);
        m_i = 0;
        ++m_rows;
    }
    qint64 rows() const { return m_rows; }

private:
    Insert &check(int rc)
    {
        if (rc != SQLITE_OK)
            engineFailure(m_db);
        return *this;
    }
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
    int m_i = 0;
    qint64 m_rows = 0;
};

// Builds the column list and the matching question marks together, so their counts agree: table T
// with A and B gives "INSERT INTO T (A, B) VALUES (?, ?)". Names are pasted in as they are, so
// callers put brackets round those SQL would misread, such as [Group] or [Out/Days].
std::string insertSql(const char *table, std::initializer_list<const char *> columns)
{
    std::string cols, marks;
    for (const char *c : columns) {
        if (!cols.empty()) {
            cols += ", ";
            marks += ", ";
        }
        cols += c;
        marks += '?';
    }
    return std::string("INSERT INTO ") + table + " (" + cols + ") VALUES (" + marks + ")";
}

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        engineFailure(db);
}

// ---- texts of the laboratory ----

const std::vector<Word> Surnames = {
    {"王", "W"}, {"李", "L"}, {"张", "Z"}, {"刘", "L"}, {"陈", "C"}, {"杨", "Y"}, {"赵", "Z"}, {"黄", "H"},
    {"周", "Z"}, {"吴", "W"}, {"徐", "X"}, {"孙", "S"}, {"胡", "H"}, {"朱", "Z"}, {"高", "G"}, {"林", "L"},
    {"何", "H"}, {"郭", "G"}, {"马", "M"}, {"罗", "L"}, {"梁", "L"}, {"宋", "S"}, {"郑", "Z"}, {"谢", "X"},
    {"韩", "H"}, {"唐", "T"}, {"冯", "F"}, {"于", "Y"}, {"董", "D"}, {"萧", "X"}};
const std::vector<Word> GivenChars = {
    {"伟", "W"}, {"芳", "F"}, {"娜", "N"}, {"敏", "M"}, {"静", "J"}, {"丽", "L"}, {"强", "Q"}, {"磊", "L"},
    {"军", "J"}, {"洋", "Y"}, {"勇", "Y"}, {"艳", "Y"}, {"杰", "J"}, {"娟", "J"}, {"涛", "T"}, {"明", "M"},
    {"超", "C"}, {"秀", "X"}, {"霞", "X"}, {"平", "P"}, {"刚", "G"}, {"桂", "G"}, {"文", "W"}, {"华", "H"},
    {"红", "H"}, {"玉", "Y"}, {"兰", "L"}, {"辉", "H"}, {"鹏", "P"}, {"琳", "L"}, {"晶", "J"}, {"燕", "Y"},
    {"婷", "T"}, {"雪", "X"}, {"慧", "H"}, {"颖", "Y"}, {"倩", "Q"}, {"欣", "X"}, {"宇", "Y"}, {"浩", "H"}};
const std::vector<Word> Cities = {
    {"北京", "BJ"}, {"上海", "SH"}, {"广州", "GZ"}, {"深圳", "SZ"}, {"天津", "TJ"}, {"重庆", "CQ"}, {"成都", "CD"},
    {"武汉", "WH"}, {"南京", "NJ"}, {"杭州", "HZ"}, {"西安", "XA"}, {"长沙", "CS"}, {"郑州", "ZZ"}, {"济南", "JN"},
    {"沈阳", "SY"}, {"合肥", "HF"}, {"福州", "FZ"}, {"昆明", "KM"}, {"南宁", "NN"}, {"石家庄", "SJZ"}};
const std::vector<Word> TradeNames = {
    {"康瑞", "KR"}, {"华信", "HX"}, {"恒泰", "HT"}, {"瑞祥", "RX"}, {"博远", "BY"}, {"安达", "AD"}, {"众诚", "ZC"},
    {"百川", "BC"}, {"金域", "JY"}, {"正源", "ZY"}, {"天诚", "TC"}, {"鑫盛", "XS"}, {"宏达", "HD"}, {"永康", "YK"},
    {"佳和", "JH"}, {"润泽", "RZ"}, {"德信", "DX"}, {"嘉禾", "JH"}, {"同创", "TC"}, {"汇通", "HT"}};
const std::vector<Word> SupplierKinds = {{"医疗器械有限公司", "YLQXYXGS"}, {"医药有限公司", "YYYXGS"},
                                         {"生物科技有限公司", "SWKJYXGS"}, {"商贸有限公司", "SMYXGS"}};
const std::vector<Word> MakerKinds = {{"生物技术股份有限公司", "SWJSGFYXGS"}, {"诊断产品有限公司", "ZDCPYXGS"},
                                      {"生物工程有限公司", "SWGCYXGS"}, {"医疗电子股份有限公司", "YLDZGFYXGS"}};
const std::vector<Word> Streets = {{"建设路", "JSL"}, {"人民路", "RML"}, {"解放路", "JFL"}, {"科技园路", "KJYL"},
                                   {"高新大道", "GXDD"}, {"工业园路", "GYYL"}};

// The order matters: Family::units holds positions in this list, and shortList() gives each entry
// its position plus 1 as UnitID. Append new units at the end.
const std::vector<Word> Units = {{"盒", "H"}, {"瓶", "P"}, {"桶", "T"}, {"支", "Z"}, {"包", "B"}, {"袋", "D"},
                                 {"箱", "X"}, {"个", "G"}, {"套", "T"}, {"板", "B"}, {"人份", "RF"}, {"测试", "CS"}};
// Family::storage points into this list by position, and deliver() treats positions 1 and 3 as
// room temperature, so the order must be kept.
const std::vector<Word> StorageConditions = {
    {"2-8℃", "28"}, {"常温", "CW"}, {"-20℃", "20"}, {"15-30℃", "1530"}, {"2-8℃避光", "28BG"}};
// Positions are used as department numbers by Family::departments, by the notes of the day and by
// the claimants. The first LabSections entries must stay the laboratory's own sections.
const std::vector<Word> Departments = {
    {"生化室", "SHS"},     {"免疫室", "MYS"},     {"临检室", "LJS"},     {"微生物室", "WSWS"},   {"分子诊断室", "FZZDS"},
    {"急诊检验室", "JZJYS"}, {"门诊检验室", "MZJYS"}, {"凝血室", "NXS"},     {"血库", "XK"},         {"质控室", "ZKS"},
    {"心内科", "XNK"},     {"呼吸内科", "HXNK"},   {"消化内科", "XHNK"},   {"肾内科", "SNK"},      {"内分泌科", "NFMK"},
    {"神经内科", "SJNK"},   {"血液科", "XYK"},     {"肿瘤科", "ZLK"},     {"普外科", "PWK"},      {"骨科", "GK"},
    {"泌尿外科", "MNWK"},   {"神经外科", "SJWK"},   {"胸外科", "XWK"},     {"妇产科", "FCK"},      {"儿科", "EK"},
    {"新生儿科", "XSEK"},   {"重症医学科", "ZZYXK"}, {"急诊科", "JZK"},     {"感染科", "GRK"},      {"眼科", "YK"},
    {"耳鼻喉科", "EBHK"},   {"口腔科", "KQK"},     {"皮肤科", "PFK"},     {"康复科", "KFK"},      {"体检中心", "TJZX"},
    {"手术室", "SSS"},     {"麻醉科", "MZK"},     {"透析室", "TXS"},     {"病理科", "BLK"},      {"输血科", "SXK"}};
constexpr int LabSections = 10; // the first ten departments are the laboratory's own sections

// A reagent family: category, what its names end in, its methods, packings and units.
struct Family {
    Word category;
    // Appended to the analyte's name, with its initials in suffixCode. Both are empty for families
    // whose analytes are complete product names already.
    const char *suffix;
    const char *suffixCode;
    std::vector<Word> analytes;
    // An empty entry means no method is shown in the product name. At least one entry is required,
    // because makeProducts() picks from the list unconditionally.
    std::vector<const char *> methods;
    std::vector<const char *> specs;
    std::vector<int> units;      // indexes into Units
    std::vector<int> tests;      // tests per package; empty: none given
    int storage;                 // index into StorageConditions
    // The first entry has a second role: deliver() makes it the section that holds the lot, and
    // scraps are booked on it.
    std::vector<int> departments; // indexes into Departments that use it
    double priceLow, priceHigh;
};

// Built on the first call and kept for the whole run, so references into it stay valid. The order
// of the families is tied to familyShare in makeProducts() and gives the CategoryID values.
const std::vector<Family> &families()
{
    static const std::vector<Family> f = {
        {{"生化试剂", "SHSJ"}, "测定试剂盒", "CDSJH",
         {{"丙氨酸氨基转移酶", "BASAJZYM"}, {"天门冬氨酸氨基转移酶", "TMDASAJZYM"}, {"总蛋白", "ZDB"}, {"白蛋白", "BDB"},
          {"总胆红素", "ZDHS"}, {"直接胆红素", "ZJDHS"}, {"碱性磷酸酶", "JXLSM"}, {"谷氨酰转肽酶", "GAXTM"},
          {"尿素", "NS"}, {"肌酐", "JG"}, {"尿酸", "NS"}, {"葡萄糖", "PTT"}, {"总胆固醇", "ZDGC"}, {"甘油三酯", "GYSZ"},
          {"高密度脂蛋白胆固醇", "GMDZDBDGC"}, {"低密度脂蛋白胆固醇", "DMDZDBDGC"}, {"肌酸激酶", "JSJM"},
          {"乳酸脱氢酶", "RSTQM"}, {"淀粉酶", "DFM"}, {"钙", "G"}, {"镁", "M"}, {"无机磷", "WJL"},
          {"C反应蛋白", "CFYDB"}, {"胱抑素C", "GYSC"}, {"同型半胱氨酸", "TXBGAS"}, {"糖化血红蛋白", "THXHDB"}},
         {"速率法", "酶法", "比色法", "免疫比浊法"},
         {"R1:4×60ml R2:2×30ml", "R1:2×45ml R2:1×22ml", "R1:4×40ml R2:4×10ml", "2×50ml"},
         {0},
         {400, 600, 800},
         0,
         {0, 5, 6},
         180,
         1800},
        {{"免疫试剂", "MYSJ"}, "检测试剂盒", "JCSJH",
         {{"甲胎蛋白", "JTDB"}, {"癌胚抗原", "APKY"}, {"乙型肝炎病毒表面抗原", "YXGYBDBMKY"},
          {"乙型肝炎病毒表面抗体", "YXGYBDBMKT"}, {"丙型肝炎病毒抗体", "BXGYBDKT"}, {"人类免疫缺陷病毒抗体", "RLMYQXBDKT"},
          {"梅毒螺旋体抗体", "MDLXTKT"}, {"促甲状腺激素", "CJZXJS"}, {"游离甲状腺素", "YLJZXS"},
          {"游离三碘甲状腺原氨酸", "YLSDJZXYAS"}, {"肌钙蛋白I", "JGDBI"}, {"N末端脑钠肽前体", "NMDNNTQT"},
          {"降钙素原", "JGSY"}, {"前列腺特异性抗原", "QLXTYXKY"}, {"铁蛋白", "TDB"}, {"糖类抗原125", "TLKY125"},
          {"糖类抗原199", "TLKY199"}, {"人绒毛膜促性腺激素", "RRMMCXXJS"}},
         {"化学发光法", "酶联免疫法", "胶体金法", "电化学发光法"},
         {"100人份/盒", "200测试/盒", "50人份/盒", "2×50测试"},
         {0, 10},
         {50, 100, 200},
         0,
         {1, 5, 6, 8},
         400,
         3800},
        {{"临检试剂", "LJSJ"}, "", "",
         {{"血细胞分析用稀释液", "XXBFXYXSY"}, {"血细胞分析用溶血剂", "XXBFXYRXJ"}, {"尿液干化学分析试纸条", "NYGHXFXSZT"},
          {"粪便隐血检测试剂", "FBYXJCSJ"}, {"瑞氏-吉姆萨染液", "RSJMSRY"}, {"尿沉渣鞘液", "NCZQY"}},
         {"", ""},
         {"20L/桶", "500ml×4", "100条/瓶", "40人份/盒"},
         {2, 1, 0},
         {},
         1,
         {2, 5, 6},
         60,
         900},
        {{"凝血试剂", "NXSJ"}, "测定试剂盒", "CDSJH",
         {{"凝血酶原时间", "NXMYSJ"}, {"活化部分凝血活酶时间", "HHBFNXHMSJ"}, {"纤维蛋白原", "XWDBY"}, {"D-二聚体", "DEJT"},
          {"凝血酶时间", "NXMSJ"}},
         {"凝固法", "免疫比浊法"},
         {"10×4ml", "10×2ml", "6×5ml"},
         {0},
         {100, 200},
         0,
         {7, 5},
         300,
         2200},
        {{"微生物试剂", "WSWSJ"}, "", "",
         {{"需氧血培养瓶", "XYXPYP"}, {"厌氧血培养瓶", "YYXPYP"}, {"哥伦比亚血琼脂平板", "GLBYXQZPB"}, {"药敏纸片", "YMZP"},
          {"革兰染色液", "GLRSY"}, {"麦康凯琼脂平板", "MKKQZPB"}},
         {""},
         {"50瓶/箱", "10块/包", "50片/支", "4×100ml"},
         {1, 9, 3, 6},
         {},
         0,
         {3},
         40,
         1500},
        {{"分子诊断试剂", "FZZDSJ"}, "核酸检测试剂盒", "HSJCSJH",
         {{"新型冠状病毒", "XXGZBD"}, {"乙型肝炎病毒", "YXGYBD"}, {"丙型肝炎病毒", "BXGYBD"}, {"人乳头瘤病毒", "RRTLBD"},
          {"结核分枝杆菌", "JHFZGJ"}},
         {"荧光PCR法"},
         {"48人份/盒", "24人份/盒", "96人份/盒"},
         {0},
         {24, 48, 96},
         2,
         {4},
         900,
         6500},
        {{"质控品", "ZKP"}, "", "",
         {{"生化复合质控品", "SHFHZKP"}, {"免疫多项质控品", "MYDXZKP"}, {"血细胞分析质控物", "XXBFXZKW"},
          {"凝血质控品", "NXZKP"}, {"血气质控品", "XQZKP"}},
         {""},
         {"12×5ml", "6×3ml", "3×2ml"},
         {0, 1},
         {},
         0,
         {9, 0, 1},
         500,
         3000},
        {{"校准品", "JZP"}, "", "",
         {{"生化复合校准品", "SHFHJZP"}, {"特定蛋白校准品", "TDDBJZP"}, {"肿瘤标志物校准品", "ZLBZWJZP"}},
         {""},
         {"4×3ml", "2×1ml"},
         {0},
         {},
         0,
         {0, 1},
         600,
         2500},
        {{"检验耗材", "JYHC"}, "", "",
         {{"真空采血管", "ZKCXG"}, {"一次性使用吸头", "YCXSYXT"}, {"反应杯", "FYB"}, {"样本杯", "YBB"},
          {"一次性采样拭子", "YCXCYSZ"}, {"尿杯", "NB"}, {"载玻片", "ZBP"}},
         {""},
         {"100支/盒", "1000个/包", "500个/袋", "50片/盒"},
         {0, 4, 5, 6},
         {},
         1,
         {2, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
          35, 36, 37, 38},
         5,
         120},
        {{"血气试剂", "XQSJ"}, "", "",
         {{"血气分析试剂包", "XQFXSJB"}, {"血气电极清洗液", "XQDJQXY"}},
         {""},
         {"600测试/包", "250ml×2"},
         {4, 1},
         {600},
         3,
         {5, 26, 27},
         800,
         4200},
    };
    return f;
}

const std::vector<const char *> ScrapCauses = {"破损", "污染", "质控失控", "冷链中断", "开瓶后超出稳定期"};
const char *const ExpiredCause = "过期";

// ---- dates ----

// "yyyy-MM-dd" and the digits of note numbers and store codes for a julian day.
struct DayTexts {
    std::string date;   // yyyy-MM-dd
    std::string digits; // yyyymmdd
    std::string yymmdd;
};

class Calendar {
public:
    // Prepares the texts of each day once, so that writing a row needs no date formatting. Both
    // ends are included.
    Calendar(qint64 firstJulian, qint64 lastJulian) : m_first(firstJulian)
    {
        for (qint64 j = firstJulian; j <= lastJulian; ++j) {
            const QDate d = QDate::fromJulianDay(j);
            char b[16];
            DayTexts t;
            std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year(), d.month(), d.day());
            t.date = b;
            std::snprintf(b, sizeof b, "%04d%02d%02d", d.year(), d.month(), d.day());
            t.digits = b;
            // Drops the century: 20260305 becomes 260305, the prefix of a store code.
            t.yymmdd = t.digits.substr(2);
            m_days.push_back(std::move(t));
        }
    }
    // A day outside the prepared range throws std::out_of_range; a day before the first wraps to a
    // huge index and is caught the same way. run() must therefore ask for enough days after the
    // last simulated one.
    const DayTexts &at(qint64 julian) const { return m_days.at(std::size_t(julian - m_first)); }
    std::string midnight(qint64 julian) const { return at(julian).date + " 00:00:00"; }
    // seconds since midnight; a time past midnight runs into the next day
    std::string stamp(qint64 julian, int seconds) const
    {
        // 90000 seconds, for example, give one extra day and a remainder of 3600, thus 01:00:00 on
        // the next day. Seconds must not be negative. The note times rely on this, as they add
        // random gaps without checking for midnight.
        julian += seconds / 86400;
        seconds %= 86400;
        char b[16];
        std::snprintf(b, sizeof b, " %02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
        return at(julian).date + b;
    }

private:
    qint64 m_first;
    std::vector<DayTexts> m_days;
};

// Qt counts Monday as 1 and Sunday as 7. Public holidays are ordinary weekdays here.
bool weekday(qint64 julian) { return QDate::fromJulianDay(julian).dayOfWeek() <= 5; }

double round2(double v) { return std::round(v * 100.0) / 100.0; }

// ---- the laboratory's lists ----

struct Named {
    std::string name, code;
};

// A reagent with its fixed demand and ordering habits, drawn once in makeProducts(). id starts at
// 1 and is the database key, while maker, supplier and altSupplier are list positions starting at
// 0 and get 1 added when written.
struct Product {
    int id = 0;
    std::string name, code;
    int family = 0;
    int maker = 0, supplier = 0, altSupplier = 0;
    std::vector<int> departments;
    double rate = 0;     // units used per day
    double expWeekday = 0, expWeekend = 0; // e^-lambda of consumption events per day
    int chunk = 1;       // largest units per issue
    int pack = 1;        // smallest order
    int cover = 30;      // days an order covers
    int shelfMonths = 12;
    double price = 0;
    qint64 startDay = 0, stopDay = 0; // in use from; no orders from stopDay on
    // Picks one of the three lot number formats in deliver(), so that a product's lots look alike.
    int lotStyle = 0;
};

// One stock-in row and what is left of it. A remaining of 0 marks a lot that is used up, scrapped,
// cancelled or issued on arrival; such entries stay in m_lots, because positions there follow the
// InID.
struct Lot {
    int inId = 0;
    int product = 0;
    double remaining = 0;
    double price = 0;
    qint64 expiry = 0;
    int department = 0; // the section that holds it
};

// A stock-out or scrap line of the day.
struct OutLine {
    int inId;
    int product;
    double amount, price;
    bool cancelled;
    // Points to a string literal, so it stays valid until the note is written. A null pointer
    // marks a stock-out line, and writeNotes() then binds no cause.
    const char *cause = nullptr; // scrap only
};

using DayNotes = std::map<int, std::vector<OutLine>>; // by department

// A line under way: product is the id starting at 1, units is a whole number of at most 200, as
// reorder() splits larger orders.
struct Delivery {
    int product;
    double units;
};

// Runs the simulation and holds its state. The lists come first, then the products, then the days
// one by one; each step draws from the same generator and uses what the steps before it left in
// the members, so their order is fixed. The connection belongs to the caller and must outlive the
// object.
class Generator {
public:
    Generator(sqlite3 *db, const BenchDbOptions &o) : m_db(db), m_rng(o.seed), m_scale(o.scale) {}
    BenchDbCounts run();

private:
    void makeLists();
    void makeProducts();
    void simulate();
    void consume(qint64 day);
    void expire(qint64 day);
    void deliver(qint64 day);
    void reorder(qint64 day);
    void scrap(const Lot &lot, double amount, const char *cause);
    // nextId, seq and second are carried on by reference, so that two calls for the same table and
    // day continue the numbering and the clock instead of starting again.
    void writeNotes(qint64 day, DayNotes &notes, Insert &rows, int &nextId, int &seq, int &second, int gap);
    void writeInventory();
    void makeOrders();
    void makeGroups();
    void makeFridgeLog();

    std::string personName();
    std::string phone(bool mobile);
    // Needs the keepers that makeLists() collects while it writes the users.
    int stockKeeper() { return m_keepers[std::size_t(m_rng.below(int(m_keepers.size())))]; }

    sqlite3 *m_db;
    Rng m_rng;
    double m_scale;
    qint64 m_first = 0, m_last = 0;
    std::unique_ptr<Calendar> m_cal;

    std::vector<Named> m_suppliers, m_makers, m_claimants, m_locations;
    // Positions in m_claimants. No department may be left without one, since writeNotes() picks
    // from its list without a check.
    std::vector<std::vector<int>> m_claimantsOf; // per department
    std::vector<std::string> m_userNames;
    std::vector<int> m_keepers;
    std::vector<Product> m_products;
    std::set<std::string> m_usedNames;

    std::vector<Lot> m_lots;                          // by InID - 1 (cancelled lines leave a dead entry)
    std::vector<std::deque<int>> m_stock;             // per product: lot indexes, oldest first
    // Units per product, by id - 1. On hand is the sum of what remains in the lots not yet past
    // their expiry; on order is what has been ordered and not delivered. reorder() decides on
    // their sum, so each change to a lot must be mirrored here.
    std::vector<double> m_onHand, m_onOrder;
    std::map<qint64, std::vector<Delivery>> m_due;    // deliveries by arrival day
    std::map<qint64, std::vector<int>> m_expiring;    // lot indexes by expiry day
    DayNotes m_dayOuts, m_dayOutsIm, m_dayScraps; // today's issues, in-then-out issues, scraps

    int m_nextIn = 1, m_nextOut = 1, m_nextScrap = 1;
    // Day and counter of the last store code given out; a day of 0 means that none was made and no
    // TB_STORECODE row is written.
    int m_lastStoreDay = 0, m_lastStoreCode = 0;
    BenchDbCounts m_counts;

    // These exist only while simulate() runs, which creates them and finalizes them at its end.
    std::unique_ptr<Insert> m_in, m_out, m_scrap;
};

// Draws until the name is new, so a name stands for one person among users, claimants and
// contacts. The tables allow 30 × (40 + 1600) = 49,200 names and fewer than a thousand are needed;
// a list that grew near that number would make the loop very slow.
std::string Generator::personName()
{
    for (;;) {
        const Word &s = m_rng.pick(Surnames);
        std::string name = s.text;
        const int n = m_rng.chance(0.7) ? 2 : 1;
        for (int i = 0; i < n; ++i)
            name += m_rng.pick(GivenChars).text;
        if (m_usedNames.insert(name).second)
            return name;
    }
}

std::string Generator::phone(bool mobile)
{
    char b[48];
    if (mobile)
        std::snprintf(b, sizeof b, "13%d%08d", m_rng.range(0, 9), m_rng.range(0, 99999999));
    else
        std::snprintf(b, sizeof b, "0%d-%08d", m_rng.range(10, 99), m_rng.range(20000000, 89999999));
    return b;
}

// Pinyin initials of a Chinese personal name built from the tables above.
std::string nameCode(const std::string &name)
{
    // Walks the UTF-8 bytes and adds the initial of each table entry found at the current
    // position, moving on by the entry's byte length. 王伟 gives W from the surnames, then W from
    // the given names: "WW". Bytes that match nothing are skipped one at a time and leave no trace
    // in the code.
    std::string code;
    std::size_t pos = 0;
    while (pos < name.size()) {
        bool found = false;
        for (const auto *table : {&Surnames, &GivenChars})
            for (const Word &w : *table) {
                const std::size_t len = std::strlen(w.text);
                if (name.compare(pos, len, w.text) == 0) {
                    code += w.code;
                    pos += len;
                    found = true;
                    break;
                }
            }
        if (!found)
            ++pos;
    }
    return code;
}

void Generator::makeLists()
{
    // Users: an administrator, a head of laboratory, stock keepers, staff; a few have left.
    Insert users(m_db, insertSql("TB_USER", {"UserID", "UserName", "[PassWord]", "UserRight", "SuperUser", "Discontinued",
                                             "RememberPSW"}));
    // All accounts share one password, so the digest is computed once.
    const std::string digest = GetMD5(QStringLiteral("123456")).toStdString();
    const std::string allRights(35, '1');
    for (int id = 1; id <= 20; ++id) {
        const std::string name = id == 1 ? std::string("admin") : personName();
        m_userNames.push_back(name);
        // One character per right, 1 for granted. Users 1 and 2 hold them all and are super users;
        // for the others each right is drawn, with a 70% chance of being granted.
        std::string rights = allRights;
        if (id > 2)
            for (char &c : rights)
                c = m_rng.chance(0.7) ? '1' : '0';
        // Users 3 to 6 book everything that stockKeeper() signs. The accounts marked as
        // discontinued start at 18, so no booking falls on one of them.
        if (id >= 3 && id <= 6)
            m_keepers.push_back(id);
        users << id << name << digest << rights << (id <= 2 ? 1 : 0) << (id >= 18 ? 1 : 0);
        if (id <= 8) // signed in at least once, password not remembered
            users << "";
        else
            users.null();
        users.run();
    }

    Insert company(m_db, insertSql("TB_COMPANY", {"CompanyID", "CompanyName", "PrintName", "PostCode", "Address", "WEBURL",
                                                  "ContactName", "ContactTitle", "Email", "Phone", "Fax", "Mobile"}));
    // Chained << runs from left to right under C++17, operands included. That keeps the values in
    // column order and also the random draws behind the names and numbers.
    company << 1 << "江北市第一人民医院检验科" << "江北市第一人民医院检验科" << "430071" << "江北市解放路88号" << ""
            << personName() << "科主任" << "jyk@jbyy.example.cn" << phone(false) << phone(false) << phone(true);
    company.run();

    // Fills the small tables that consist of an id, a code and a name. The ids count from 1 in
    // list order, so a list position plus 1 is the key used elsewhere.
    auto shortList = [&](const char *table, const char *idCol, const char *nameCol, const std::vector<Named> &rows) {
        Insert ins(m_db, insertSql(table, {idCol, "Code", nameCol}));
        int id = 0;
        for (const Named &r : rows) {
            ins << ++id << r.code << r.name;
            ins.run();
        }
    };
    auto words = [](const std::vector<Word> &ws) {
        std::vector<Named> v;
        for (const Word &w : ws)
            v.push_back({w.text, w.code});
        return v;
    };
    shortList("TB_UNIT", "UnitID", "Unit", words(Units));
    shortList("TB_STORAGECONDITION", "StorageConditionID", "StorageCondition", words(StorageConditions));
    {
        std::vector<Named> cats;
        for (const Family &f : families())
            cats.push_back({f.category.text, f.category.code});
        shortList("TB_CATEGORY", "CategoryID", "Category", cats);
    }
    shortList("TB_DEPARTMENT", "DepartmentID", "Department", words(Departments));
    for (int i = 1; i <= 30; ++i) {
        char n[64], c[32];
        if (i <= 12) {
            std::snprintf(n, sizeof n, "冷藏柜%02d", i);
            std::snprintf(c, sizeof c, "LCG%02d", i);
        } else if (i <= 15) {
            std::snprintf(n, sizeof n, "冷冻柜%02d", i - 12);
            std::snprintf(c, sizeof c, "LDG%02d", i - 12);
        } else {
            // Fifteen shelves in three rows of five: 16 gives A1, 22 gives (22-16)/5 = 1 and
            // remainder 1, thus B2, and 30 gives C5.
            std::snprintf(n, sizeof n, "常温货架%c%d", 'A' + (i - 16) / 5, (i - 16) % 5 + 1);
            std::snprintf(c, sizeof c, "CWHJ%c%d", 'A' + (i - 16) / 5, (i - 16) % 5 + 1);
        }
        m_locations.push_back({n, c});
    }
    shortList("TB_LOCATION", "LocationID", "Location", m_locations);

    // Claimants: each belongs to one department; the laboratory's sections have more.
    m_claimantsOf.assign(Departments.size(), {});
    // The first 40 go to the departments in turn, so each has at least one. Of the other 260, half
    // are drawn from the ten sections and half from all departments, which sends about 62.5% to
    // the sections.
    for (int i = 0; i < 300; ++i) {
        const int dept = i < int(Departments.size()) ? i : (m_rng.chance(0.5) ? m_rng.below(LabSections)
                                                                             : m_rng.below(int(Departments.size())));
        const std::string name = personName();
        m_claimants.push_back({name, nameCode(name)});
        m_claimantsOf[std::size_t(dept)].push_back(i);
    }
    shortList("TB_HANDLING", "HandlingID", "Handling", m_claimants);

    // Suppliers and makers with their contact details.
    auto companies = [&](const char *table, const char *idCol, const char *nameCol, int count,
                         const std::vector<Word> &kinds, std::vector<Named> &out) {
        std::set<std::string> seen;
        Insert ins(m_db, insertSql(table, {idCol, "Code", nameCol, "PostCode", "Address", "WEBURL", "ContactName",
                                           "ContactTitle", "Email", "Phone", "Fax", "Mobile"}));
        while (int(out.size()) < count) {
            const Word &city = m_rng.pick(Cities), &trade = m_rng.pick(TradeNames), &kind = m_rng.pick(kinds);
            std::string name = std::string(city.text) + trade.text + kind.text;
            std::string code = std::string(city.code) + trade.code + kind.code;
            // Names must be unique within the table. If the longer name is taken too, the whole
            // combination is drawn again; count therefore has to stay well below what the word
            // lists can form, 1,600 plain combinations with four kinds.
            if (!seen.insert(name).second) {
                // a second trade name keeps the list growing past the simple combinations
                const Word &extra = m_rng.pick(TradeNames);
                name = std::string(city.text) + trade.text + extra.text + kind.text;
                code = std::string(city.code) + trade.code + extra.code + kind.code;
                if (!seen.insert(name).second)
                    continue;
            }
            // Added before the row is written, so out.size() is already the new id, starting at 1,
            // and the same number makes web and mail addresses distinct.
            out.push_back({name, code});
            char post[16], addr[128], web[64], mail[64];
            std::snprintf(post, sizeof post, "%06d", m_rng.range(100000, 850000));
            std::snprintf(addr, sizeof addr, "%s市%s%d号", city.text, m_rng.pick(Streets).text, m_rng.range(1, 399));
            std::string host = trade.code;
            for (char &ch : host)
                ch = char(std::tolower(ch));
            std::snprintf(web, sizeof web, "www.%s%d.example.cn", host.c_str(), int(out.size()));
            std::snprintf(mail, sizeof mail, "sales@%s%d.example.cn", host.c_str(), int(out.size()));
            ins << int(out.size()) << code << name << post << addr << (m_rng.chance(0.6) ? web : "") << personName()
                << (m_rng.chance(0.5) ? "销售经理" : "业务代表") << mail << phone(false)
                << (m_rng.chance(0.5) ? phone(false) : "") << phone(true);
            ins.run();
        }
    };
    // Grows with the scale up to 200 and never falls below 10: scale 0.1 gives 20, while scale
    // 0.01 would give 2 and is raised to 10. Above scale 1 the number stays the same.
    const int suppliers = std::max(10, int(std::lround(200 * std::min(1.0, m_scale))));
    const int makers = std::max(10, int(std::lround(100 * std::min(1.0, m_scale))));
    companies("TB_SUPPLIER", "SupplierID", "Supplier", suppliers, SupplierKinds, m_suppliers);
    companies("TB_MANUFACTURER", "ManufacturerID", "Manufacturer", makers, MakerKinds, m_makers);
}

// Draws each reagent's master data, its demand and its ordering habits, and writes the master row.
// It needs the suppliers, makers and keepers from makeLists(), and sizes the stock arrays that the
// simulation indexes by id - 1.
void Generator::makeProducts()
{
    const int count = std::max(20, int(std::lround(3000 * m_scale)));
    const double days = double(m_last - m_first + 1);
    // Units used per day in all, so that the issues come to about 450,000 rows per ten years.
    const double unitsPerDay = 550000.0 * m_scale / days;
    // Zipf weights over a shuffled rank: a few reagents every day, most a few times a month.
    std::vector<int> rank(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        rank[std::size_t(i)] = i + 1;
    // A Fisher-Yates shuffle, so that a product's demand is independent of its id.
    for (int i = count - 1; i > 0; --i)
        std::swap(rank[std::size_t(i)], rank[std::size_t(m_rng.below(i + 1))]);
    double weightSum = 0;
    for (int r : rank)
        weightSum += 1.0 / r;

    Insert ins(m_db, insertSql("TB_PRODUCT", {"ProductID", "Code", "Barcode", "ProductName", "Specifications", "Unit",
                                              "ManufacturerID", "WarrantNumber", "StorageCondition", "Category",
                                              "DaysWhenUnseal", "MinLevel", "MaxLevel", "Discontinued", "EditTime",
                                              "UserID", "NoPrintBCD", "TenderCode", "Methodology", "ImportCode"}));
    std::set<std::string> barcodes;
    int internal = 0;
    const std::vector<Family> &fam = families();
    // How many reagents of each family a laboratory keeps: mostly biochemistry and immunology.
    const std::vector<double> familyShare = {0.30, 0.28, 0.06, 0.06, 0.06, 0.05, 0.05, 0.03, 0.09, 0.02};
    m_stock.assign(std::size_t(count), {});
    m_onHand.assign(std::size_t(count), 0);
    m_onOrder.assign(std::size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        Product p;
        p.id = i + 1;
        double u = m_rng.real(), acc = 0;
        // Set beforehand for the case that rounding leaves the sum of the shares just below the
        // draw. Otherwise the first family whose running total exceeds the draw wins: 0.60 passes
        // 0.30 and 0.58 and stops at 0.64, the third.
        p.family = int(fam.size()) - 1;
        for (std::size_t k = 0; k < familyShare.size(); ++k)
            if ((acc += familyShare[k]) > u) {
                p.family = int(k);
                break;
            }
        const Family &f = fam[std::size_t(p.family)];
        const Word &analyte = m_rng.pick(f.analytes);
        const char *method = m_rng.pick(f.methods);
        p.name = std::string(analyte.text) + f.suffix;
        if (*method)
            p.name += std::string("（") + method + "）";
        p.code = std::string(analyte.code) + f.suffixCode;
        p.maker = m_rng.below(int(m_makers.size()));
        // Squaring the draw favours low positions: 0.5 becomes 0.25, so about half of the products
        // come from the first quarter of the suppliers.
        p.supplier = std::min(int(m_suppliers.size()) - 1, int(std::pow(m_rng.real(), 2.0) * m_suppliers.size()));
        p.altSupplier = m_rng.below(int(m_suppliers.size()));
        p.departments = f.departments;
        // At scale 1 the total is 550,000 / 3652, about 150.6 units a day, and the weights of 3000
        // products sum to about 8.58. Rank 1 then uses about 17.5 units a day and rank 100 about
        // 0.18.
        p.rate = unitsPerDay * (1.0 / rank[std::size_t(i)]) / weightSum;
        p.chunk = p.rate >= 2 ? 4 : p.rate >= 0.5 ? 2 : 1;
        // An issue takes 1 to chunk units with equal chance, so the mean is (1 + chunk) / 2. For
        // 17.5 units a day and a chunk of 4 that is 2.5 per event, or 7 events a day.
        const double perEvent = (1 + p.chunk) / 2.0;
        const double lambda = p.rate / perEvent;
        // Weekdays run above the average and weekends below it, yet the week keeps its total: (5 ×
        // 1.15 + 2 × 0.6) / 7 = 0.993. Change one factor and the other has to follow.
        p.expWeekday = std::exp(-lambda * 1.15);
        p.expWeekend = std::exp(-lambda * 0.6);
        p.pack = p.rate < 0.1 ? m_rng.pick(std::vector<int>{2, 3, 5, 6, 10}) : m_rng.pick(std::vector<int>{1, 2, 3});
        p.cover = p.rate >= 1 ? 14 : 30;
        p.shelfMonths = m_rng.pick(std::vector<int>{6, 9, 12, 12, 18, 24});
        p.price = round2(f.priceLow + (f.priceHigh - f.priceLow) * m_rng.real());
        p.lotStyle = m_rng.below(3);
        const qint64 span = m_last - m_first;
        p.startDay = m_rng.chance(0.8) ? m_first : m_first + m_rng.below(int(span * 0.8));
        const bool discontinued = m_rng.chance(0.08);
        // Orders for a discontinued product end between one third and about five sixths of the way
        // from its start to the last day. For the rest, m_last + 1 lies beyond the loop and so
        // never applies. Only reorder() looks at stopDay; what is in stock is still used up.
        p.stopDay = discontinued ? p.startDay + (m_last - p.startDay) / 3 + m_rng.below(int((m_last - p.startDay) / 2 + 1))
                                 : m_last + 1;

        std::string barcode;
        const double b = m_rng.real();
        if (b < 0.6) {
            for (;;) {
                char digits[32];
                std::snprintf(digits, sizeof digits, "69%05d%05d", m_rng.range(10000, 99999), m_rng.range(0, 99999));
                if (std::string(digits).rfind("6903333", 0) == 0)
                    continue;
                barcode = std::string(digits) + char('0' + GetCheckDigit(QString::fromLatin1(digits)));
                if (barcodes.insert(barcode).second)
                    break;
            }
        } else if (b < 0.8) {
            char digits[32];
            // The running number keeps this series unique, so it needs no entry in barcodes. It
            // cannot meet the codes of the first branch either, which have a digit from 1 to 9
            // after 69 where this one has 0. The remaining fifth of the products get an empty
            // barcode.
            std::snprintf(digits, sizeof digits, "6903333%05d", ++internal);
            barcode = std::string(digits) + char('0' + GetCheckDigit(QString::fromLatin1(digits)));
        }
        const std::string spec = m_rng.pick(f.specs);
        const std::string unit = Units[std::size_t(m_rng.pick(f.units))].text;
        char warrant[64], tender[32], import[32];
        std::snprintf(warrant, sizeof warrant, "国械注准%d%d%06d", 2014 + m_rng.below(9), 2 + m_rng.below(2),
                      m_rng.range(1, 999999));
        std::snprintf(tender, sizeof tender, "ZB%06d", m_rng.range(1, 999999));
        std::snprintf(import, sizeof import, "DR%05d", p.id);
        ins << p.id << p.code << barcode << p.name << spec << unit << p.maker + 1 << warrant
            << StorageConditions[std::size_t(f.storage)].text << f.category.text;
        if (f.tests.empty() || m_rng.chance(0.1))
            ins.null();
        else
            ins << double(m_rng.pick(f.tests));
        if (m_rng.chance(0.4)) {
            // The lower level is a week's use and at least 1, the upper one two to four times
            // that: 1.2 units a day give 8.4, rounded up to 9, and an upper level of 18, 27 or 36.
            const double min = std::max(1.0, std::ceil(p.rate * 7));
            ins << min << std::ceil(min * (2 + m_rng.below(3)));
        } else {
            ins.null().null();
        }
        ins << (discontinued ? 1 : 0) << m_cal->stamp(p.startDay, m_rng.range(8 * 3600, 17 * 3600)) << stockKeeper()
            << (m_rng.chance(0.05) ? 1 : 0);
        ins.textOrNull(m_rng.chance(0.3) ? tender : "");
        ins << method;
        ins.textOrNull(m_rng.chance(0.2) ? import : "");
        ins.run();
        m_products.push_back(std::move(p));
    }
    m_counts.products = count;
}

// Issues the day's use, first-in first-out over lots that arrived before today and have not expired.
void Generator::consume(qint64 day)
{
    const bool work = weekday(day);
    for (Product &p : m_products) {
        // A product without stock draws no events, so demand is lost while it is out of stock and
        // is not made up later.
        if (day < p.startDay || m_onHand[std::size_t(p.id - 1)] <= 0)
            continue;
        const int events = m_rng.poisson(work ? p.expWeekday : p.expWeekend);
        for (int e = 0; e < events; ++e) {
            double want = m_rng.range(1, p.chunk);
            const int dept = m_rng.pick(p.departments);
            auto &queue = m_stock[std::size_t(p.id - 1)];
            // One event may run over several lots: a want of 3 with 1 left in the oldest lot takes
            // 1 there and 2 from the next, as two lines. If the queue runs out, the rest of the
            // want is dropped.
            while (want > 0 && !queue.empty()) {
                // The reference stays valid through the loop because only deliver() adds to
                // m_lots.
                Lot &lot = m_lots[std::size_t(queue.front())];
                if (lot.remaining <= 0 || lot.expiry <= day) {
                    // Expired lots leave the queue here without touching m_onHand, because
                    // expire() subtracts them on their expiry day, after this step. Subtracting
                    // here as well would count them twice.
                    queue.pop_front();
                    continue;
                }
                const double take = std::min(want, lot.remaining);
                // now and then an issue booked wrongly first and cancelled
                if (m_rng.chance(0.01))
                    m_dayOuts[dept].push_back({lot.inId, p.id, take, lot.price, true});
                // This line is the one that reduces the stock. The cancelled twin that may come
                // before it carries the same amount but changes neither the lot nor the totals.
                m_dayOuts[dept].push_back({lot.inId, p.id, take, lot.price, false});
                lot.remaining -= take;
                m_onHand[std::size_t(p.id - 1)] -= take;
                want -= take;
                if (m_rng.chance(0.004)) { // broken or spoilt while in use
                    // At most one unit, and nothing if the issue has just emptied the lot.
                    const double lost = std::min(1.0, lot.remaining);
                    if (lost > 0) {
                        scrap(lot, lost, m_rng.pick(ScrapCauses));
                        lot.remaining -= lost;
                        m_onHand[std::size_t(p.id - 1)] -= lost;
                    }
                }
                if (lot.remaining <= 0)
                    queue.pop_front();
            }
        }
    }
}

// Lots that expire today: nearly always scrapped, now and then forgotten on the shelf.
void Generator::expire(qint64 day)
{
    auto it = m_expiring.find(day);
    if (it == m_expiring.end())
        return;
    for (int index : it->second) {
        Lot &lot = m_lots[std::size_t(index)];
        if (lot.remaining <= 0)
            continue;
        // Subtracted whether or not the lot is scrapped. A forgotten lot thus no longer counts as
        // usable and reorder() replaces it, yet it keeps its remaining amount and appears in the
        // final inventory.
        m_onHand[std::size_t(lot.product - 1)] -= lot.remaining;
        if (m_rng.chance(0.97)) {
            scrap(lot, lot.remaining, ExpiredCause);
            lot.remaining = 0;
        }
    }
    // The day is over for these lots, and dropping the entry keeps the map to future days. Days
    // after the last simulated one are never reached, so their lots simply remain in stock.
    m_expiring.erase(it);
}

// The day's deliveries, one note per supplier (at most 30 lines), in either scheme.
void Generator::deliver(qint64 day)
{
    auto it = m_due.find(day);
    if (it == m_due.end())
        return;
    std::map<int, std::vector<Delivery>> bySupplier;
    for (const Delivery &d : it->second) {
        const Product &p = m_products[std::size_t(d.product - 1)];
        bySupplier[m_rng.chance(0.9) ? p.supplier : p.altSupplier].push_back(d);
    }
    // The lines have been copied into bySupplier, so the entry can go.
    m_due.erase(it);

    const DayTexts &t = m_cal->at(day);
    // The laboratory used the barcode scheme at first, then mostly store codes.
    const qint64 switchDay = m_first + (m_last - m_first) / 10;
    const bool acceptanceFields = day >= m_first + (m_last - m_first) / 4;
    int seq = 0, storeCounter = 100000;
    int minute = 8 * 60 + m_rng.below(60);
    for (auto &[supplier, lines] : bySupplier) {
        for (std::size_t start = 0; start < lines.size(); start += 30) {
            const std::size_t end = std::min(lines.size(), start + 30);
            char serial[16], invoice[16];
            std::snprintf(serial, sizeof serial, "%s%03d", t.digits.c_str(), ++seq);
            std::snprintf(invoice, sizeof invoice, "%08d", m_rng.range(1, 99999999));
            const bool storeCodes = day >= switchDay && m_rng.chance(0.95);
            const int user = stockKeeper();
            const std::string location = m_locations[std::size_t(m_rng.below(int(m_locations.size())))].name;
            minute += 5 + m_rng.below(40);
            int second = minute * 60;
            for (std::size_t l = start; l < end; ++l) {
                const Delivery &d = lines[l];
                const Product &p = m_products[std::size_t(d.product - 1)];
                const Family &f = families()[std::size_t(p.family)];
                char lot[24];
                const QDate made = QDate::fromJulianDay(day - m_rng.range(10, 90));
                if (p.lotStyle == 0)
                    std::snprintf(lot, sizeof lot, "%04d%02d%02d%02d", made.year(), made.month(), made.day(), m_rng.range(1, 9));
                else if (p.lotStyle == 1)
                    std::snprintf(lot, sizeof lot, "L%02d%02d%03d", made.year() % 100, made.month(), m_rng.range(1, 999));
                else
                    std::snprintf(lot, sizeof lot, "%c%02d%02d%02d", 'A' + m_rng.below(6), made.year() % 100, made.month(), made.day());
                // Adds the shelf life to the delivery day and takes off up to nine days, except
                // for the six-month products. The longest, 24 months, stays within the 800 days
                // that run() prepares beyond the end.
                const qint64 expiry = QDate::fromJulianDay(day).addMonths(p.shelfMonths).toJulianDay() -
                                      (p.shelfMonths == 6 ? 0 : m_rng.below(10));
                const double years = double(day - m_first) / 365.0;
                // Prices rise by 2% of the base price per year and vary by 3% either way: a base
                // of 1000 after five years gives between 1067 and 1133.
                const double price = round2(p.price * (1 + 0.02 * years) * (0.97 + 0.06 * m_rng.real()));
                const int department = p.departments.front();
                const bool cold = f.storage != 1 && f.storage != 3;
                const std::string arrival = cold ? std::to_string(2 + m_rng.below(6)) + "℃" : "常温";
                const std::string ambient = std::to_string(18 + m_rng.below(9)) + "℃";

                // A line is booked once; rarely a wrong line is booked first and cancelled.
                for (int attempt = m_rng.chance(0.01) ? 0 : 1; attempt <= 1; ++attempt) {
                    const bool cancelled = attempt == 0;
                    // Goods booked in and issued at once. This occurs only with the barcode
                    // scheme, and the lot gets no stock entry, as its whole amount leaves the same
                    // day.
                    const bool inThenOut = !storeCodes && !cancelled && m_rng.chance(0.02);
                    // With store codes each package is a row of its own with amount 1, so 24 units
                    // make 24 rows; otherwise it is one row with amount 24. units must be whole,
                    // or the fraction would be lost here.
                    const int rows = storeCodes ? int(d.units) : 1;
                    const double amount = storeCodes ? 1.0 : d.units;
                    second += 20 + m_rng.below(60);
                    const std::string enter = m_cal->stamp(day, second);
                    for (int r = 0; r < rows; ++r) {
                        const int inId = m_nextIn++;
                        std::string storeCode;
                        if (storeCodes) {
                            char digits[32];
                            // Date prefix and a counter that restarts each day, so the first code
                            // of 5 March 2026 is 260305100001 plus its check digit. Cancelled rows
                            // use up codes as well, and the repeated booking gets new ones.
                            std::snprintf(digits, sizeof digits, "%s%06d", t.yymmdd.c_str(), ++storeCounter);
                            storeCode = std::string(digits) + char('0' + GetCheckDigit(QString::fromLatin1(digits)));
                        }
                        *m_in << inId << m_cal->midnight(day) << serial << supplier + 1 << invoice << p.id << lot
                              << m_cal->midnight(expiry) << amount << price << location << user << enter
                              << (cancelled ? 1 : 0);
                        if (cancelled)
                            *m_in << m_cal->stamp(day, second + 60 * m_rng.range(2, 90));
                        else
                            m_in->null();
                        *m_in << (m_rng.chance(0.995) ? "合格" : "合格（外包装轻微破损）");
                        m_in->textOrNull(storeCode);
                        if (acceptanceFields)
                            *m_in << arrival << ambient << "完好" << "完好";
                        else
                            m_in->null().null().null().null();
                        m_in->run();

                        // Added for each row, the cancelled ones too, so that a lot's position
                        // remains its InID less 1. The remaining amount is 0 where nothing enters
                        // the stock, which keeps the lot out of the inventory.
                        m_lots.push_back({inId, p.id, cancelled || inThenOut ? 0.0 : amount, price, expiry, department});
                        if (!cancelled && !inThenOut) {
                            // Appending at the back keeps the queue in order of arrival, which is
                            // what makes consume() first-in first-out.
                            m_stock[std::size_t(p.id - 1)].push_back(int(m_lots.size()) - 1);
                            m_expiring[expiry].push_back(int(m_lots.size()) - 1);
                            m_onHand[std::size_t(p.id - 1)] += amount;
                        }
                        if (inThenOut)
                            m_dayOutsIm[m_rng.pick(p.departments)].push_back({inId, p.id, amount, price, false});
                    }
                }
                // Once per ordered line, outside the loop over attempts, so that a cancelled first
                // booking does not count as a second delivery.
                m_onOrder[std::size_t(d.product - 1)] -= d.units;
            }
        }
    }
    if (storeCounter > 100000) {
        m_lastStoreDay = int(day);
        m_lastStoreCode = storeCounter;
    }
}

// Weekday orders for reagents whose stock and open orders fall below two weeks of use.
void Generator::reorder(qint64 day)
{
    if (!weekday(day))
        return;
    for (Product &p : m_products) {
        const std::size_t i = std::size_t(p.id - 1);
        if (day < p.startDay || day >= p.stopDay)
            continue;
        // Twelve days of average use, compared with stock plus open orders. Without the open
        // orders a product would be ordered again each weekday until the first delivery came.
        const double point = p.rate * 12;
        if (m_onHand[i] + m_onOrder[i] > point)
            continue;
        // At 1.2 units a day the cover is 14 days, so 16.8 is rounded up to 17. A slow product
        // with 0.05 a day needs 1.5, rounded to 2, and is raised to its smallest order, say 5.
        double units = std::max(double(p.pack), std::ceil(p.rate * p.cover));
        qint64 arrival = day + m_rng.range(2, 7);
        while (!weekday(arrival))
            ++arrival;
        // Such an order leaves no mark, not even in m_onOrder, so the product is considered afresh
        // on the next weekday.
        if (arrival > m_last)
            continue;
        m_onOrder[i] += units;
        // a booking takes at most 200 units
        while (units > 0) {
            // An order for 450 units becomes lines of 200, 200 and 50, each delivered with its own
            // lot number.
            const double line = std::min(units, 200.0);
            m_due[arrival].push_back({p.id, line});
            units -= line;
        }
    }
}

// A scrap is noted by the section that holds the lot; now and then a wrong one is booked first and cancelled.
void Generator::scrap(const Lot &lot, double amount, const char *cause)
{
    auto &lines = m_dayScraps[lot.department];
    if (m_rng.chance(0.01))
        lines.push_back({lot.inId, lot.product, amount, lot.price, true, cause});
    lines.push_back({lot.inId, lot.product, amount, lot.price, false, cause});
}

// One note per department and claimant (at most 30 lines), numbered on from seq.
void Generator::writeNotes(qint64 day, DayNotes &notes, Insert &rows, int &nextId, int &seq, int &second, int gap)
{
    const DayTexts &t = m_cal->at(day);
    for (auto &[dept, lines] : notes) {
        // One claimant signs all of a department's notes of the call, even when its lines need
        // several.
        const std::string handling = m_claimants[std::size_t(m_rng.pick(m_claimantsOf[std::size_t(dept)]))].name;
        const int user = stockKeeper();
        for (std::size_t start = 0; start < lines.size(); start += 30) {
            char serial[16];
            std::snprintf(serial, sizeof serial, "%s%03d", t.digits.c_str(), ++seq);
            second += gap + m_rng.below(gap * 5);
            // 65 lines make three notes of 30, 30 and 5, each with its own serial number. The
            // upper bound handles a last note that is not full.
            for (std::size_t l = start; l < std::min(lines.size(), start + 30); ++l) {
                const OutLine &o = lines[l];
                second += 10 + m_rng.below(50);
                rows << nextId++ << m_cal->midnight(day) << serial << Departments[std::size_t(dept)].text << handling
                     << o.amount << o.price;
                // The cause column exists only in the scrap statement, between price and InID.
                // Binding one for a stock-out, or omitting it for a scrap, would shift all values
                // after it.
                if (o.cause)
                    rows << o.cause;
                rows << o.inId << user << m_cal->stamp(day, second) << (o.cancelled ? 1 : 0);
                if (o.cancelled)
                    rows << m_cal->stamp(day, second + 30 + m_rng.below(300));
                else
                    rows.null();
                rows.run();
            }
        }
    }
    // The maps are members reused from day to day; without this the next day would write the same
    // lines again.
    notes.clear();
}

// Writes each lot with something left as a stock row. It has to run after the last day, when the
// remaining amounts are final, and includes expired lots that were left on the shelf.
void Generator::writeInventory()
{
    Insert ins(m_db, insertSql("TB_INVENTORY", {"InventoryID", "Amount", "InID"}));
    int id = 0;
    for (const Lot &lot : m_lots)
        if (lot.remaining > 0) {
            ins << ++id << lot.remaining << lot.inId;
            ins.run();
        }
    m_counts.inventory = id;
}

// Goes through the days in order and writes the stock-in, stock-out and scrap rows, then the
// closing stock. Stock-in rows are written as they are delivered; issues and scraps are gathered
// per department first and written at the end of each day.
void Generator::simulate()
{
    m_in = std::make_unique<Insert>(
        m_db, insertSql("TB_PRODUCT_IN", {"InID", "Date", "SerialNumber", "SupplierID", "InvoiceNumber", "ProductID", "Lot",
                                          "ExpDate", "Amount", "UnitPrice", "Location", "UserID", "EnterTime", "Cancel",
                                          "CancelTime", "CheckIn", "StoreCode", "ArrivalTemp", "AmbientTemp",
                                          "Appearance", "Packing"}));
    m_out = std::make_unique<Insert>(
        m_db, insertSql("TB_PRODUCT_OUT", {"OutID", "Date", "SerialNumber", "Department", "Handling", "Amount",
                                           "UnitPrice", "InID", "UserID", "EnterTime", "Cancel", "CancelTime"}));
    m_scrap = std::make_unique<Insert>(
        m_db, insertSql("TB_PRODUCT_SCRAP", {"ScrapID", "Date", "SerialNumber", "Department", "Handling", "Amount",
                                             "UnitPrice", "ScarpCause", "InID", "UserID", "EnterTime", "Cancel",
                                             "CancelTime"}));
    for (qint64 day = m_first; day <= m_last; ++day) {
        // The order of the four steps is part of the model. Use comes before delivery, so goods
        // are not issued from stock on the day they arrive; expiry comes before ordering, so that
        // scrapped units are replaced the same day if it is a weekday.
        consume(day);
        expire(day);
        deliver(day);
        reorder(day);
        int outSeq = 0, outSecond = 8 * 3600 + m_rng.below(1800);
        // Both calls share sequence, clock and OutID, because both write to the stock-out table:
        // the second continues where the first stopped, and no serial number occurs twice in a
        // day.
        writeNotes(day, m_dayOutsIm, *m_out, m_nextOut, outSeq, outSecond, 300);
        writeNotes(day, m_dayOuts, *m_out, m_nextOut, outSeq, outSecond, 300);
        // Scraps have a table and a numbering of their own, and their clock starts in the
        // afternoon, between 16:00 and 16:30.
        int scrapSeq = 0, scrapSecond = 16 * 3600 + m_rng.below(1800);
        writeNotes(day, m_dayScraps, *m_scrap, m_nextScrap, scrapSeq, scrapSecond, 120);
    }
    writeInventory();
    if (m_lastStoreDay) {
        Insert sc(m_db, insertSql("TB_STORECODE", {"SDate", "Code"}));
        sc << m_cal->midnight(m_lastStoreDay) << m_lastStoreCode;
        sc.run();
    }
    // The counts must be read before the statements are released below.
    m_counts.stockIn = m_in->rows();
    m_counts.stockOut = m_out->rows();
    m_counts.scrap = m_scrap->rows();
    m_in.reset();
    m_out.reset();
    m_scrap.reset();
}

// Purchase orders: mostly approved and received, some partly received, the newest not yet approved.
void Generator::makeOrders()
{
    const int count = std::max(10, int(std::lround(2000 * m_scale)));
    Insert head(m_db, insertSql("TB_PURCHASEORDER", {"POID", "PONumber", "PODate", "Make_UserID", "[Check]",
                                                     "Check_UserID", "CheckUserName", "CheckDate"}));
    Insert item(m_db, insertSql("TB_PURCHASEORDER_ITEM", {"ItemID", "POID", "ProductID", "Supplier", "Amount",
                                                          "UnitPrice", "[SUM]", "[Out/Days]", "InventoryAmount",
                                                          "HaveInAmount", "LastInDate"}));
    const qint64 span = m_last - m_first + 1;
    int itemId = 0;
    for (int po = 1; po <= count; ++po) {
        // Spreads the orders evenly over the period in ascending order. With 3652 days and 2000
        // orders, the second falls on day 1 and the last on day 3650, always inside the period.
        const qint64 day = m_first + span * (po - 1) / count;
        const int second = m_rng.range(8 * 3600, 17 * 3600);
        const std::string stamp = m_cal->stamp(day, second);
        std::string number = "CG" + m_cal->at(day).digits;
        // Takes hours, minutes and seconds out of the stamp: 2026-03-05 09:07:30 gives
        // CG20260305090730.
        number += stamp.substr(11, 2) + stamp.substr(14, 2) + stamp.substr(17, 2);
        const qint64 age = m_last - day;
        const bool approved = age > 14 ? m_rng.chance(0.95) : m_rng.chance(0.5);
        head << po << number << stamp << stockKeeper() << (approved ? 1 : 0);
        if (approved) {
            const int approver = m_rng.range(1, 2);
            // Only users 1 and 2 approve, and names are stored from position 0. Approval may fall
            // up to three days after the last simulated day, which the calendar covers.
            head << approver << m_userNames[std::size_t(approver - 1)]
                 << m_cal->stamp(day + m_rng.range(0, 3), m_rng.range(8 * 3600, 17 * 3600));
        } else {
            head.null().null().null();
        }
        head.run();
        const int lines = m_rng.range(20, 40);
        std::set<int> chosen;
        // The set makes the products of an order distinct and sorts them by id. The limit to the
        // number of products is needed, as the loop could never end otherwise.
        while (int(chosen.size()) < std::min(lines, int(m_products.size())))
            chosen.insert(m_rng.below(int(m_products.size())));
        for (int index : chosen) {
            const Product &p = m_products[std::size_t(index)];
            const float used = float(std::ceil(p.rate * 30));
            const float amount = std::max(float(p.pack), used);
            const double price = p.price;
            char outDays[48];
            std::snprintf(outDays, sizeof outDays, "%g┃%d", double(used), 30);
            // The inventory figure is drawn between 0 and the ordered amount plus 2. Orders are
            // made up after the simulation and are not linked to its deliveries or its stock.
            item << ++itemId << po << p.id << m_suppliers[std::size_t(p.supplier)].name << double(amount) << price
                 << double(float(amount * float(price))) << outDays << double(float(m_rng.below(int(amount) + 3)));
            const double r = m_rng.real();
            // One draw decides both questions. For an approved order older than 60 days, below
            // 0.85 means fully received, from there to 0.95 an amount drawn from 1 up to the full
            // one, and above that nothing. For newer orders the limits are 0.2 and 0.4.
            if (approved && (age > 60 ? r < 0.95 : r < 0.4)) {
                const float got = r < (age > 60 ? 0.85 : 0.2) ? amount : float(std::max(1, m_rng.below(int(amount) + 1)));
                item << double(got) << m_cal->midnight(std::min(m_last, day + m_rng.range(3, 10)));
            } else {
                item.null().null();
            }
            item.run();
        }
    }
    m_counts.orders = count;
    m_counts.orderItems = itemId;
}

// Makes purchasing templates, each a set of 5 to 40 different products with a factor for the order
// quantity. The number at the end of the name keeps names unique when section and kind repeat.
void Generator::makeGroups()
{
    const int count = std::max(5, int(std::lround(200 * m_scale)));
    Insert head(m_db, insertSql("TB_GROUP", {"GroupID", "[Group]", "EditTime", "UserID"}));
    Insert item(m_db, insertSql("TB_GROUP_ITEM", {"ItemID", "GroupID", "ProductID", "POFactor"}));
    const std::vector<const char *> kinds = {"常规采购", "月度采购", "季度采购", "应急储备", "年度招标"};
    int itemId = 0;
    for (int g = 1; g <= count; ++g) {
        const Word &dept = Departments[std::size_t(m_rng.below(LabSections))];
        const std::string name = std::string(dept.text) + m_rng.pick(kinds) + std::to_string(g);
        head << g << name << m_cal->stamp(m_first + m_rng.below(int(m_last - m_first)), m_rng.range(8 * 3600, 17 * 3600))
             << stockKeeper();
        head.run();
        std::set<int> chosen;
        const int n = std::min(m_rng.range(5, 40), int(m_products.size()));
        while (int(chosen.size()) < n)
            chosen.insert(m_rng.below(int(m_products.size())));
        for (int index : chosen) {
            // The repeated 1 is a weight: three of seven draws leave the quantity unchanged.
            item << ++itemId << g << index + 1 << double(float(m_rng.pick(std::vector<double>{1, 1, 1, 1.2, 1.5, 2, 0.5})));
            item.run();
        }
    }
}

// Ten fridges read twice a day, every day.
void Generator::makeFridgeLog()
{
    Insert fridge(m_db, insertSql("TB_FRIDGE", {"FridgeID", "FridgeName"}));
    std::vector<double> target;
    for (int f = 1; f <= 10; ++f) {
        // Fridges 9 and 10 are the freezers, kept round -20; the other eight stay round 4.5.
        // Readings vary by up to 1.5 degrees either way.
        const bool freezer = f > 8;
        char name[48];
        std::snprintf(name, sizeof name, "%s%s%d号", Departments[std::size_t((f - 1) % 5)].text,
                      freezer ? "低温冰箱" : "冰箱", f);
        fridge << f << name;
        fridge.run();
        target.push_back(freezer ? -20.0 : 4.5);
    }
    std::string cols = "TemperatureID, FridgeID, UserID, EnterDate, TemperatureUnit";
    for (int i = 1; i <= 12; ++i)
        cols += ", T" + std::to_string(i);
    cols += ", HumidityUnit";
    for (int i = 1; i <= 12; ++i)
        cols += ", H" + std::to_string(i);
    std::string marks = "?";
    // 30 marks for 5 leading columns, 12 temperatures, the humidity unit and 12 humidities. The
    // number has to change with the column list above and with the values bound per row below.
    for (int i = 1; i < 30; ++i)
        marks += ", ?";
    Insert row(m_db, "INSERT INTO TB_FRIDGE_TEMPERATURE (" + cols + ") VALUES (" + marks + ")");
    int id = 0;
    for (qint64 day = m_first; day <= m_last; ++day)
        for (int f = 1; f <= 10; ++f) {
            char t1[24], t2[24], h1[24], h2[24];
            const int m1 = m_rng.range(0, 30), m2 = m_rng.range(0, 30);
            // Time and value share one field, as in "8:07|4.9". The humidity of the same reading
            // uses the same minute.
            std::snprintf(t1, sizeof t1, "8:%02d|%.1f", m1, target[std::size_t(f - 1)] + m_rng.real() * 3 - 1.5);
            std::snprintf(t2, sizeof t2, "15:%02d|%.1f", m2, target[std::size_t(f - 1)] + m_rng.real() * 3 - 1.5);
            std::snprintf(h1, sizeof h1, "8:%02d|%d", m1, m_rng.range(35, 65));
            std::snprintf(h2, sizeof h2, "15:%02d|%d", m2, m_rng.range(35, 65));
            row << ++id << f << stockKeeper() << m_cal->midnight(day) << "℃" << t1 << t2;
            // Only the first two of the twelve slots are used, but the others must be bound as
            // Null so that the humidity unit lands in its own column.
            for (int i = 3; i <= 12; ++i)
                row.null();
            row << "%RH" << h1 << h2;
            for (int i = 3; i <= 12; ++i)
                row.null();
            row.run();
        }
    m_counts.fridgeRows = id;
}

BenchDbCounts Generator::run()
{
    // Scale 0.3 gives three years, 2024 to 2026. From scale 1 on the period stays at ten years and
    // only the volume per day grows.
    const int years = std::clamp(int(std::lround(10 * m_scale)), 1, 10);
    const QDate last(2026, 12, 31);
    const QDate first(2026 - years + 1, 1, 1);
    m_first = first.toJulianDay();
    m_last = last.toJulianDay();
    m_counts.first = first;
    m_counts.last = last;
    // The margin after the last day takes expiry dates up to 24 months ahead, late approvals and
    // stamps that run past midnight. A longer shelf life would need a wider margin.
    m_cal = std::make_unique<Calendar>(m_first - 400, m_last + 800);
    // Must precede makeProducts(), which needs keepers, makers and suppliers. The orders, groups
    // and fridge log in turn need the products or the keepers.
    makeLists();
    makeProducts();
    simulate();
    makeOrders();
    makeGroups();
    makeFridgeLog();
    return m_counts;
}

} // namespace

// Creates the database under a temporary name, fills it in one transaction and then gives it its
// final name. Any failure removes the temporary file and passes the exception on.
BenchDbCounts MakeBenchDatabase(const QString &path, const QString &password, const BenchDbOptions &options)
{
    if (QFileInfo::exists(path))
        throw AppError(1, QStringLiteral("%1 exists already; a stock database is never overwritten.").arg(path));
    // Written as a negated condition so that a scale that is not a number is refused too; every
    // comparison with it is false.
    if (!(options.scale > 0 && options.scale <= MaxBenchScale))
        throw AppError(1, QStringLiteral("Scale %1 cannot be made: give a number above 0 and at most %2.")
                              .arg(options.scale)
                              .arg(MaxBenchScale));
    // Built beside the target and renamed over at the end, so a failure leaves no half-made file.
    const QString part = path + QStringLiteral(".part");
    // Checked before the try block on purpose: the handler below deletes the .part file, and here
    // it may belong to another run.
    if (QFileInfo::exists(part))
        throw AppError(1, QStringLiteral("%1 exists: another run may be making this database.").arg(part));
    try {
        CreateStockDatabase(part, password, QLatin1String(schema::CurrentVersion));
        BenchDbCounts counts;
        {
            auto c = db::Connection::open(part, password);
            sqlite3 *h = c->handle();
            exec(h, "PRAGMA cache_size = -400000");
            // Gives up protection against power loss in exchange for speed. That costs nothing
            // lasting here, as the file can simply be built again.
            exec(h, "PRAGMA synchronous = OFF");
            exec(h, "BEGIN IMMEDIATE");
            Generator g(h, options);
            counts = g.run();
            // The enclosing block ends right after this, destroying the generator first and the
            // connection after it, so that the file is closed before it is renamed.
            exec(h, "COMMIT");
        }
        // QFile::rename does not replace an existing file, so a target that appeared in the
        // meantime is kept and reported as a failure.
        if (!QFile::rename(part, path))
            throw AppError(1, QStringLiteral("Could not move %1 to %2.").arg(part, path));
        return counts;
    } catch (...) {
        // By now the stack is unwound and the connection released, so the file is no longer held
        // open by this function.
        QFile::remove(part);
        throw;
    }
}
