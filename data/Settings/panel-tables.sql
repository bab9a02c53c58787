-- The respondent panel's four tables, for MariaDB and MySQL. The program never creates, alters
-- or drops them: an administrator runs this script once in the enterprise database the panel
-- lives in, for example
--     mariadb --host=db.example.com --user=admin --password enterprise_db < panel-tables.sql
-- The survey tables (each survey's data table, its respondent table "<survey>_RSP" and its data
-- dictionary) and SURVEY_TABLE_MANAGER are made by the program when a survey is created.
--
-- Panel ids are 32-bit numbers made from the time a panelist was added; the unique key on
-- panel_id makes two administrators who draw the same id at the same moment get a refusal, on
-- which the program takes the next lower id. Custom field names are unique without regard to
-- letter case (the tables' case-insensitive collation).

CREATE TABLE VLM_MASTER_PANEL (
    panel_id INT NOT NULL,
    email VARCHAR(255),
    phone VARCHAR(255),
    first_name VARCHAR(255),
    last_name VARCHAR(255),
    status VARCHAR(32) NULL,
    PRIMARY KEY (panel_id),
    INDEX vlm_master_panel_email (email)
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;

CREATE TABLE VLM_DEMO_INFO (
    panel_id INT NOT NULL,
    field_name VARCHAR(255) NOT NULL,
    field_value TEXT,
    PRIMARY KEY (panel_id, field_name),
    INDEX vlm_demo_info_field (field_name)
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;

CREATE TABLE VLM_CUSTOM_FIELDS (
    field_name VARCHAR(255) NOT NULL,
    default_values TEXT NULL,
    UNIQUE KEY vlm_custom_fields_name (field_name)
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;

CREATE TABLE VLM_SURVEY_STATUS (
    survey_name VARCHAR(255) NOT NULL,
    panel_id INT NOT NULL,
    invite_status SMALLINT,
    invite_date INT,
    survey_complete INT,
    survey_date INT,
    PRIMARY KEY (survey_name, panel_id)
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_general_ci;
