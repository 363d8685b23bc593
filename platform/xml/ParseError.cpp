#include "platform/xml/ParseError_p.h"

namespace platform::libxml {

namespace {

std::string text(const char* value)
{
    return value ? value : "";
}

} // namespace

std::string parseErrorText(const xmlError& error)
{
    const std::string first = text(error.str1);
    switch (error.code) {
    case XML_ERR_DOCUMENT_EMPTY: return "dokument je prázdný nebo nezačíná elementem";
    case XML_ERR_DOCUMENT_END:
    case XML_ERR_EXTRA_CONTENT: return "za kořenovým elementem následuje další obsah";
    case XML_ERR_TAG_NOT_FINISHED: return "neočekávaný konec dokumentu: element " + first + " není ukončen";
    case XML_ERR_TAG_NAME_MISMATCH:
        return "koncová značka elementu " + text(error.str2) + " neodpovídá otevřenému elementu " + first;
    case XML_ERR_GT_REQUIRED: return "značka elementu " + first + " není ukončena znakem >";
    case XML_ERR_LTSLASH_REQUIRED: return "chybí koncová značka elementu";
    case XML_ERR_NAME_REQUIRED: return "chybí platný název elementu nebo atributu";
    case XML_ERR_SPACE_REQUIRED: return "chybí mezera mezi částmi značky";
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE: return "atribut " + first + " nemá hodnotu";
    case XML_ERR_ATTRIBUTE_REDEFINED:
    case XML_NS_ERR_ATTRIBUTE_REDEFINED: return "atribut " + first + " je uveden dvakrát";
    case XML_ERR_ATTRIBUTE_NOT_STARTED: return "hodnota atributu není v uvozovkách";
    case XML_ERR_ATTRIBUTE_NOT_FINISHED: return "hodnota atributu není ukončena";
    case XML_ERR_LT_IN_ATTRIBUTE: return "hodnota atributu obsahuje znak <";
    case XML_ERR_COMMENT_NOT_FINISHED: return "komentář není ukončen";
    case XML_ERR_PI_NOT_FINISHED: return "instrukce pro zpracování není ukončena";
    case XML_ERR_CDATA_NOT_FINISHED: return "sekce CDATA není ukončena";
    case XML_ERR_XMLDECL_NOT_FINISHED: return "deklarace XML není ukončena";
    case XML_ERR_RESERVED_XML_NAME: return "deklarace XML smí stát jen na začátku dokumentu";
    case XML_ERR_VERSION_MISSING: return "deklarace XML neuvádí verzi";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY: return "entita &" + first + "; není definována";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING: return "odkaz na entitu není ukončen středníkem";
    case XML_ERR_ENTITY_LOOP: return "entita odkazuje sama na sebe";
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_CHARREF: return "odkaz na znak není platný";
    case XML_ERR_INVALID_CHAR:
        // The parser names the bytes when they are not UTF-8, and nothing for a character
        // that XML does not allow.
        return error.str1 ? "znaky neodpovídají kódování UTF-8" : "dokument obsahuje znak, který XML nepovoluje";
    case XML_ERR_INVALID_ENCODING:
    case XML_I18N_CONV_FAILED: return "znaky neodpovídají kódování dokumentu";
    case XML_ERR_UNSUPPORTED_ENCODING: return "kódování " + first + " není podporováno";
    case XML_ERR_UNKNOWN_ENCODING: return "kódování dokumentu není známo";
    case XML_NS_ERR_UNDEFINED_NAMESPACE: return "předpona jmenného prostoru " + first + " není definována";
    default: return "dokument není správně utvořený (chyba " + std::to_string(error.code) + ")";
    }
}

} // namespace platform::libxml
