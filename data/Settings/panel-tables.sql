-- The tables of an enterprise database that the program reads and writes besides each survey's
-- own, for MariaDB and MySQL: the respondent panel's four tables, which the program never
-- creates, alters or drops; the survey table manager; and the scanner panel's two administration
-- tables (the program offers to create these three when they are missing and the user may create
-- tables). An administrator runs this script once in the enterprise database the panel lives in,
-- for example
--     mariadb --host=db.example.com --user=admin --password enterprise_db < panel-tables.sql
-- Running it again adds the tables that are missing and leaves those there alone, so a database
-- made by an earlier version of the script gets what it lacks.
-- Each survey's own tables (its data table, its respondent table "<survey>_RSP" and its data
-- dictionary) are made by the program when the survey's tables are created.
--
-- Panel ids are 32-bit numbers made from the time a panelist was added; the unique key on
-- panel_id makes two administrators who draw the same id at the same moment get a refusal, on
-- which the program takes the next lower id. Custom field names are unique without regard to
-- letter case (the tables' case-insensitive collation).

CREATE TABLE IF NOT EXISTS VLM_MASTER_PANEL (
    panel_id INT NOT NULL,
    email VARCHAR(255),
    phone VARCHAR(255),
    first_name VARCHAR(255),
    last_name VARCHAR(255),
    status VARCHAR(32) NULL,
    PRIMARY KEY (panel_id),
    INDEX vlm_master_panel_email (email)
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS VLM_DEMO_INFO (
    panel_id INT NOT NULL,
    field_name VARCHAR(255) NOT NULL,
    field_value TEXT,
    PRIMARY KEY (panel_id, field_name),
    INDEX vlm_demo_info_field (field_name)
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS VLM_CUSTOM_FIELDS (
    field_name VARCHAR(255) NOT NULL,
    default_values TEXT NULL,
    UNIQUE KEY vlm_custom_fields_name (field_name)
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS VLM_SURVEY_STATUS (
    survey_name VARCHAR(255) NOT NULL,
    panel_id INT NOT NULL,
    invite_status SMALLINT,
    invite_date INT,
    survey_complete INT,
    survey_date INT,
    PRIMARY KEY (survey_name, panel_id)
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;

-- One row per survey, survey_name first; next_sequence hands out the record numbers. The program
-- reads every column in this order (Database Administration shows them) and a survey table
-- manager named otherwise is set by the setting SURVEY_TBL_MGR.
CREATE TABLE IF NOT EXISTS SURVEY_TABLE_MANAGER (
    survey_name VARCHAR(255),
    date_created DATETIME,
    num_fields INT,
    next_sequence INT,
    VLMVLMAppVer VARCHAR(255),
    VLMVLMAdminEmlAdr VARCHAR(255),
    filename VARCHAR(255),
    status VARCHAR(255),
    max_responses INT,
    project_id VARCHAR(255),
    last_updated DATETIME,
    tsv_file VARCHAR(255)
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;

-- The scanner panel: which survey is deployed to which panelist (del_status 0 deployed,
-- 1 withdrawn, 2 preview), and each scanner survey's documents.
CREATE TABLE IF NOT EXISTS ac_panelist_info (
    panelist_id VARCHAR(255),
    survey_id VARCHAR(255),
    lang_id VARCHAR(255),
    del_status INT,
    survey_type INT
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS ac_xml (
    survey_id VARCHAR(255),
    lang_id VARCHAR(255),
    survey_xml TEXT,
    deletion_xml TEXT
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;
